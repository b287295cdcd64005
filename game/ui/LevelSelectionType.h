#pragma once

#include <cstdint>

namespace GameFlow
{

/// How the level select works: Automatic starts the saved progress level at once, Manual
/// shows a button per level.
enum class LevelSelectionType : std::int32_t
{
    Automatic = 0,
    Manual = 1,
};

} // namespace GameFlow
