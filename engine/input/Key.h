#pragma once

#include <cstdint>

namespace engine
{

/// The keys the game reads. A front end maps its own key codes onto these; keys it does not
/// map simply never arrive.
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
    Count ///< number of keys (not a key)
};

} // namespace engine
