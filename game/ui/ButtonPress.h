#pragma once

#include <functional>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

class MenuButton;

/// Presses a screen button the way a finger does — down at the centre of its rectangle on the
/// screen, one frame, up at the same point, one frame — through the input system and the UI's
/// hit testing, so whatever is drawn over the button takes the press instead. For headless
/// runs, bots and tests. Ownership: nothing.
class ButtonPress
{
public:
    /// Presses `button`, calling `stepFrame` once after the finger goes down and once after it
    /// lifts. False (no frame run) when the button is not on screen.
    static bool Press(engine::World& world, const MenuButton& button, const std::function<void()>& stepFrame);

    static constexpr int kPointerId = 7; ///< the finger id used
};

} // namespace GameFlow
