#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/FingerPress.h"

namespace engine
{

class Selectable;
class World;

/// Presses what the keys asked for: after each frame it takes the focus's press request
/// (FocusNavigator::TakePressRequest) and presses that widget like a finger — down before one
/// frame, up before the next — with pointer InputSystem::kKeyPointerId. A request that comes
/// while the previous press is still down waits for it to lift. Whoever drives a session (the
/// window, a script, a test) runs one; a replay needs none, since it holds the presses made.
/// Ownership: a value; the waiting request is a weak reference.
class FocusPresser
{
public:
    /// A presser with its own finger (pointer InputSystem::kKeyPointerId).
    FocusPresser();

    /// Lifts the finger that went down after the previous frame, then presses the request of
    /// the frame just run (or the one waiting).
    void AfterFrame(World& world);
    /// True while a press is down.
    bool IsPressing() const { return m_Finger.IsDown(); }

private:
    FingerPress m_Finger;
    Handle<Selectable> m_Waiting;
};

} // namespace engine
