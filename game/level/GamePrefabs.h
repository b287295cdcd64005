#pragma once

#include "engine/core/Result.h"

#include <cstddef>

namespace engine
{
class World;
} // namespace engine

/// Registers the game's prefabs in the world's PrefabLibrary, each written once and made for
/// either side: the tiles, their loose copies, the bricks and bombs of both sides (one brick
/// kind and one bomb kind for both, so any builder can finish any tile), the explosion effect
/// and the two characters (same body, stacks and builder; the player's with the player
/// controller and the "Player" tag, the opponent's with the AI controller). The side's data
/// asset gives colours and templates. Also registers the characters' body materials.
class GamePrefabs
{
public:
    /// Registers everything once per world (later calls do nothing); fails when a data asset
    /// the prefabs need cannot be loaded.
    static engine::Status Register(engine::World& world);

    static constexpr const char* kPlayerCharacter = "PlayerCharacter";     ///< the player's character
    static constexpr const char* kOpponentCharacter = "OpponentCharacter"; ///< the opponent's character
    static constexpr const char* kExplosionFx = "ExplosionFx";             ///< a bomb's blast effect

    static constexpr std::size_t kTileStages = 3; ///< damage stages of a tile's model
    static constexpr float kTileDepth = 0.6f;     ///< height of a tile's volume below its top (y = 0)
    static constexpr int kBackStackSlots = 24;    ///< bricks the back stack can show
    static constexpr int kFrontStackSlots = 6;    ///< bombs the front stack can show
};
