#pragma once

#include "engine/core/Vector3.h"

/// How a stack hands an item back when it takes it off.
class IStackable
{
public:
    virtual ~IStackable() = default;
    /// Nothing calls it; items do nothing in it.
    virtual void GoToStack() = 0;
    /// The item left the stack and goes to `targetDropPosition` (world).
    virtual void OnHandleDropFromStack(engine::Vector3 targetDropPosition) = 0;
};
