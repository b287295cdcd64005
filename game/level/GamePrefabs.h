#pragma once

#include "engine/core/Result.h"
#include "game/data/BattleDataSO.h"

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
///
/// Readability: a character's body is its side's colour turned on the colour wheel (teal for a
/// blue side, rose for a red one), so it never matches its own tiles, bricks or bombs, and a
/// glowing ring of that colour lies on the ground round its feet — a shape and colour no item
/// has. Tiles at the field's edge carry a pale strip along the side that drops away. The moments
/// of a match sound through effect cues: the player's pick-ups, a bomb's lit fuse, its blast, a
/// brick counted, a tile rebuilt and a tile breaking loose.
class GamePrefabs
{
public:
    /// Registers everything once per world (later calls do nothing); fails when a data asset
    /// the prefabs need cannot be loaded.
    static engine::Status Register(engine::World& world);

    static constexpr const char* kPlayerCharacter = "PlayerCharacter";     ///< the player's character
    static constexpr const char* kOpponentCharacter = "OpponentCharacter"; ///< the opponent's character
    static constexpr const char* kExplosionFx = "ExplosionFx";             ///< a bomb's blast effect
    static constexpr const char* kBrickLandedFx = "BrickLandedFx";         ///< a brick counted by a tile (a sound)
    static constexpr const char* kTileRebuiltFx = "TileRebuiltFx";         ///< a tile whole again (a sound)

    static constexpr std::size_t kTileStages = 3; ///< damage stages of a tile's model
    static constexpr float kTileDepth = 0.6f;     ///< height of a tile's volume below its top (y = 0)
    static constexpr int kBackStackSlots = BattleDataSO::kBackStackSlots;   ///< bricks the back stack can show
    static constexpr int kFrontStackSlots = BattleDataSO::kFrontStackSlots; ///< bombs the front stack can show
};
