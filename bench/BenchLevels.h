#pragma once

// Battle fields made in code for the benchmarks: any size, the same layout as the shipped
// levels (a platform behind each end with the side's spawners on it).
#include "game/level/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench
{

/// One side's start, spawners and collection points on its platform; `z` is the start's row,
/// `direction` +1 for the player's end (negative z), −1 for the opponent's.
inline LevelSide SideAt(float z, float direction)
{
    LevelSide side;
    side.start = {0.0f, 0.0f, z};
    side.brickSpawner = {-2.2f * direction, 0.0f, z - 1.4f * direction};
    side.bombSpawner = {2.2f * direction, 0.0f, z - 1.4f * direction};
    side.brickCollectionPoint = side.brickSpawner;
    side.bombCollectionPoint = side.bombSpawner;
    return side;
}

/// A square field of `side` × `side` tiles with a platform behind each end and a countdown of
/// `matchTime` seconds (long by default: churn benchmarks never reach time-over).
inline LevelData SquareLevel(int side, std::int32_t matchTime = 100000)
{
    LevelData level;
    level.name = "bench";
    level.grid.columns = level.grid.rows = side;
    level.grid.cells.assign(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '#'));
    level.matchTime = matchTime;
    const float half = static_cast<float>(side) * 0.5f;
    level.player = SideAt(-half - 1.5f, 1.0f);
    level.opponent = SideAt(half + 1.5f, -1.0f);
    const float width = static_cast<float>(side) < 8.0f ? 8.0f : static_cast<float>(side);
    level.platforms = {LevelBox{{0.0f, -0.3f, -half - 2.0f}, {width, 0.6f, 4.0f}},
                       LevelBox{{0.0f, -0.3f, half + 2.0f}, {width, 0.6f, 4.0f}}};
    level.fallTrigger = LevelBox{{0.0f, -4.0f, 0.0f}, {width * 3.0f, 2.0f, width * 3.0f}};
    return level;
}

} // namespace bench
