#pragma once

#include "engine/core/StringHash.h"
#include "engine/physics/PhysicsTypes.h"

/// The physics layers and tags the battle scene uses. Queries filter by these layers: the
/// blast and the brick landing look at tiles, the ground builder and the opponent's run-away
/// search look at tiles too, and characters meet spawners and the fall trigger as triggers.
struct GameLayers
{
    static constexpr int kGround = 8;     ///< ground tiles (solid while standing, trigger while destroyed)
    static constexpr int kPlatform = 9;   ///< the walkable platforms around the field
    static constexpr int kCharacter = 10; ///< the two characters' bodies
    static constexpr int kItem = 11;      ///< bricks and bombs
    static constexpr int kTrigger = 12;   ///< spawner volumes and the fall trigger
    static constexpr int kDebris = 13;    ///< loose tile copies and other simulated leftovers

    static constexpr engine::LayerMask kGroundMask = engine::LayerBit(kGround); ///< tiles only

    static constexpr const char* kFailedTriggerTag = "GameFailedTrigger"; ///< tag of the fall trigger
    static constexpr const char* kPlayerTag = "Player";                   ///< tag of the player's character
    static constexpr engine::StringHash kPlayerTagHash{kPlayerTag};       ///< kPlayerTag, hashed once
};
