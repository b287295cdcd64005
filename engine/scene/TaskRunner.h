#pragma once

#include "engine/scene/Component.h"

namespace engine
{

class World;

/// The owner of frame tasks that belong to no scene: a hidden, persistent scene object that
/// survives every scene change, created on first use. The game's flow state machine runs its
/// tasks here.
class TaskRunner : public Component
{
public:
    /// The world's runner, created (hidden, persistent) on first use.
    static TaskRunner& Get(World& world);
};

} // namespace engine
