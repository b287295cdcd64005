#pragma once

#include "engine/core/Vector3.h"
#include "game/data/DistributionType.h"

#include <cstdint>
#include <string>
#include <vector>

/// The battleground's grid: size, cell edge and which cells hold a tile. `cells` draws the
/// grid as seen from the player's side: the first line is the far row (the opponent's end),
/// the last line the near row; '#' is a tile, '.' a hole.
struct LevelGrid
{
    std::int32_t columns = 0;       ///< cells along x
    std::int32_t rows = 0;          ///< cells along z
    float cellSize = 1.0f;          ///< edge of a cell (world units)
    std::vector<std::string> cells; ///< one line per row, far row first

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("columns", columns);
        a.Field("rows", rows);
        a.Field("cellSize", cellSize);
        a.Field("cells", cells);
    }
};

/// The opponent's strength: the difficulty level spread over its upgrades, its smartness and
/// how the level is spread.
struct LevelDifficulty
{
    std::int32_t level = 0;                                    ///< difficulty level (0 or more)
    float smartness = 0.3f;                                    ///< probability of the smarter choice, 0 to 1
    DistributionType distribution = DistributionType::Uniform; ///< spread over the upgrade levels

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("level", level);
        a.Field("smartness", smartness);
        a.Field("distribution", distribution);
    }
};

/// Where one side's things are (world positions on the ground plane, y the standing height).
struct LevelSide
{
    engine::Vector3 start;                ///< where the character starts
    engine::Vector3 brickSpawner;         ///< centre of the side's brick spawner
    engine::Vector3 bombSpawner;          ///< centre of the side's bomb spawner
    engine::Vector3 brickCollectionPoint; ///< where an opponent stands to collect bricks
    engine::Vector3 bombCollectionPoint;  ///< where an opponent stands to collect bombs

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("start", start);
        a.Field("brickSpawner", brickSpawner);
        a.Field("bombSpawner", bombSpawner);
        a.Field("brickCollectionPoint", brickCollectionPoint);
        a.Field("bombCollectionPoint", bombCollectionPoint);
    }
};

/// An axis-aligned box: centre and full size (world units).
struct LevelBox
{
    engine::Vector3 center; ///< centre
    engine::Vector3 size;   ///< full edge lengths

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("center", center);
        a.Field("size", size);
    }
};

/// A cannon on the player's base, aimed through the crosshair.
struct LevelCannon
{
    engine::Vector3 position;   ///< where its base stands (world)
    float launchSpeed = 12.0f;  ///< speed its balls leave the muzzle at (units per second)

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("position", position);
        a.Field("launchSpeed", launchSpeed);
    }
};

/// One level file (content/levels/<name>.json), as described in content/levels/README.md.
struct LevelData
{
    std::string name;           ///< shown to designers only
    LevelGrid grid;             ///< the battleground
    std::int32_t matchTime = 0; ///< seconds of the countdown
    std::int32_t reward = 0;    ///< base gold reward
    LevelDifficulty difficulty; ///< the opponent's strength
    LevelSide player;           ///< the player's side
    LevelSide opponent;         ///< the opponent's side
    std::vector<LevelBox>
        platforms;        ///< walkable solid boxes around the field (their tops at the standing height)
    LevelBox fallTrigger; ///< the volume under the field that ends the match for whoever falls in
    std::vector<LevelCannon> cannons; ///< cannons on the player's base (optional; none when absent)

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("name", name);
        a.Field("grid", grid);
        a.Field("matchTime", matchTime);
        a.Field("reward", reward);
        a.Field("difficulty", difficulty);
        a.Field("player", player);
        a.Field("opponent", opponent);
        a.Field("platforms", platforms);
        a.Field("fallTrigger", fallTrigger);
        a.OptionalField("cannons", cannons);
    }

    /// True when the level puts a cannon on the player's base.
    bool HasCannon() const { return !cannons.empty(); }

    /// The visibility mask in cell-index order (row 0 is the near row): '#' or '.' per cell.
    std::string CellMask() const;
};
