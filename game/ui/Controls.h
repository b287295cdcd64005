#pragma once

#include <span>

namespace GameFlow
{

/// One thing a player can do and the keys, pad buttons and touches that do it.
struct ControlLine
{
    const char* action;   ///< what it does ("Run")
    const char* keyboard; ///< the keys ("WASD / arrow keys")
    const char* gamepad;  ///< the pad ("left stick / d-pad")
    const char* touch;    ///< the mouse or a finger ("drag the stick"), or "" for none
};

/// The game's controls: the one table the pause menu shows, `--help` prints and the README's
/// Controls section repeats (a test holds the README to it). Ownership: static data.
class Controls
{
public:
    /// Every control, in the order they are listed.
    static std::span<const ControlLine> Table();
};

} // namespace GameFlow
