#pragma once

#include "engine/core/Vector2.h"

namespace engine
{

struct Finger;

/// Something drawn over the world that takes pointers before the world does (the UI). The
/// input system offers every pointer to its layers first: a layer that reports the pointer as
/// over itself marks the finger as started over UI. Ownership: layers are owned elsewhere and
/// must remove themselves from the input system before they go.
class PointerLayer
{
public:
    /// A finger went down; returns true when it is over one of this layer's elements.
    virtual bool OnPointerDown(const Finger& finger) = 0;
    /// A finger that is down moved.
    virtual void OnPointerMove(const Finger& finger) = 0;
    /// A finger went up, or was cancelled (`finger.cancelled`): a cancelled finger must not click.
    virtual void OnPointerUp(const Finger& finger) = 0;
    /// True when `screenPixels` lies over one of this layer's elements.
    virtual bool IsOver(Vector2 screenPixels) const = 0;

protected:
    ~PointerLayer() = default;
};

} // namespace engine
