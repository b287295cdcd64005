#pragma once

#include "engine/core/Vector2.h"

#include <cstdint>

namespace engine
{

class Component;
class World;

/// A finger press spread over frames: down at a point (or at a shown widget's centre) before
/// one frame, up at the same point before a later one, through the input system — and so
/// through the UI's hit testing, exactly like a player's finger: whatever is drawn over the
/// point takes the press. The one way keys, scripts and the bot press anything. Ownership: a
/// value; keeps no reference to the world between calls.
class FingerPress
{
public:
    /// Presses with finger `pointerId` (one id per presser, so two pressers never mix).
    explicit FingerPress(std::int32_t pointerId) : m_Pointer(pointerId) {}

    /// Puts the finger down at `screenPixels` (origin bottom-left, y up).
    void Down(World& world, Vector2 screenPixels);
    /// Puts the finger down on the centre of `widget`'s rectangle; false (nothing done) when the
    /// widget has no rectangle or is not shown.
    bool DownOn(World& world, const Component& widget);
    /// Lifts the finger where it went down; nothing when it is not down.
    void Up(World& world);
    /// True between Down and Up.
    bool IsDown() const { return m_Down; }
    /// Where the finger is (or last was) down, in screen pixels.
    Vector2 Point() const { return m_At; }
    /// The finger's pointer id.
    std::int32_t PointerId() const { return m_Pointer; }

private:
    std::int32_t m_Pointer;
    Vector2 m_At;
    bool m_Down = false;
};

} // namespace engine
