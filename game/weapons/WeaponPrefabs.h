#pragma once

namespace engine
{
class World;
} // namespace engine

/// Registers the cannon's prefabs in the world's PrefabLibrary: the ball ("CannonBall", the
/// name the weapon data's BulletTemplate gives) and its burst. Later calls do nothing.
/// Ownership: stateless.
class WeaponPrefabs
{
public:
    /// Registers both prefabs once per world.
    static void Register(engine::World& world);

    static constexpr const char* kCannonBall = "CannonBall";                   ///< the ball
    static constexpr const char* kCannonBallExplosion = "CannonBallExplosion"; ///< its burst
    static constexpr float kBallRadius = 0.2f;                                 ///< world units
    static constexpr float kBallLifetime = 6.0f; ///< seconds before a ball that hit nothing returns itself
};
