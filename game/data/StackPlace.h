#pragma once

#include <cstdint>

/// The two places where a character carries items: bombs in front, bricks on the back.
enum class StackPlace : std::int32_t
{
    Front = 0,
    Back = 1,
};
