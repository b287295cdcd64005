#pragma once

#include "engine/assets/PrefabRef.h"
#include "game/weapons/ProjectileBase.h"

namespace engine
{
class Collider;
} // namespace engine

/// The cannon's ball: on its first trigger contact it damages what it touched when that can
/// take damage (any tile, whoever owns it), bursts, and goes back to the pool at once.
/// Ownership: a component of a pooled copy.
class CannonBall : public ProjectileBase
{
public:
    engine::PrefabRef CannonBallExplosionFx; ///< the burst effect spawned where the ball hits (authored)

    /// Damages `other`'s IDamageable, bursts and returns to the pool; contacts after the
    /// first (the ball is then back in the pool) are ignored.
    void OnTriggerEnter(engine::Collider& other) override;
};
