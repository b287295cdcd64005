#pragma once

#include <cstdint>

namespace engine
{

/// The keys the game reads. A front end maps its own key codes onto these; keys it does not
/// map simply never arrive. A gamepad's buttons are keys of their own (Pad…), so whoever
/// reads them can tell the pad from the keyboard (IsGamepadKey).
enum class Key : std::uint8_t
{
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Backspace,
    P,
    I, ///< aim up
    J, ///< aim left
    K, ///< aim down
    L, ///< aim right
    F11,
    PadA,     ///< the pad's bottom face button
    PadB,     ///< the pad's right face button
    PadX,     ///< the pad's left face button
    PadY,     ///< the pad's top face button
    PadStart, ///< the pad's start (menu) button
    PadBack,  ///< the pad's back (view, select) button
    PadUp,    ///< the pad's d-pad up
    PadDown,  ///< the pad's d-pad down
    PadLeft,  ///< the pad's d-pad left
    PadRight, ///< the pad's d-pad right
    Count     ///< number of keys (not a key)
};

/// True for the gamepad's buttons.
constexpr bool IsGamepadKey(Key key)
{
    return key >= Key::PadA && key < Key::Count;
}

} // namespace engine
