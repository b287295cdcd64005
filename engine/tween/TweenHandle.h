#pragma once

#include <cstdint>

namespace engine
{

/// Names a started tween; stays safe to keep after the tween ends (it then reads as inactive).
/// A default handle names no tween.
struct TweenHandle
{
    std::uint32_t slot = 0;       ///< storage slot
    std::uint32_t generation = 0; ///< use count of the slot; 0 for none

    /// True when the handle names some tween (running or not).
    constexpr bool IsSet() const { return generation != 0; }
    constexpr bool operator==(const TweenHandle&) const = default;
};

} // namespace engine
