#pragma once

#include "engine/core/Vector2.h"

#include <cstdint>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{
class MenuButton;
} // namespace GameFlow

namespace app
{

/// A finger press spread over the window's frames, for the front end's own shortcuts: down at
/// a button's centre before one frame, up at the same point before the next, through the input
/// system and the UI's hit testing like a player's finger. Ownership: a value; keeps no
/// reference between calls.
class FingerPress
{
public:
    /// Presses with finger `pointerId`.
    explicit FingerPress(std::int32_t pointerId) : m_Pointer(pointerId) {}

    /// Puts the finger down on `button`; false (nothing done) when the button is not on screen.
    bool Down(engine::World& world, const GameFlow::MenuButton& button);
    /// True between Down and Up.
    bool IsDown() const { return m_Down; }
    /// Lifts the finger where it went down; nothing when it is not down.
    void Up(engine::World& world);

private:
    std::int32_t m_Pointer;
    engine::Vector2 m_At;
    bool m_Down = false;
};

} // namespace app
