#pragma once

#include "engine/core/Handle.h"
#include "game/weapons/WeaponBase.h"

namespace engine
{
class SceneObject;
} // namespace engine

/// The simpler cannon: fires from its muzzle along the muzzle's own direction at its fire
/// rate, every frame while enabled, giving the projectile no velocity of its own and ignoring
/// the magazine. It can also work out the arc that would reach its temporary target in m_Time
/// seconds, which nothing uses yet. Ownership: a component; the target is a weak reference.
class Canon : public WeaponBase
{
public:
    float m_Time = 1.0f;                                   ///< flight time of the timed arc, seconds
    engine::Handle<engine::SceneObject> m_TempTargetPoint; ///< the point the timed arc reaches (authored)

    /// A launch that reaches a point after a given flight time.
    struct TimedLaunch
    {
        float angle = 0.0f; ///< degrees above the horizontal
        float speed = 0.0f; ///< launch speed, units per second
    };

    /// Shoots every frame.
    void Update() override;
    /// The fire-rate gate, then a projectile at the muzzle with the muzzle's rotation.
    void Shoot() override;
    /// The launch from this object to m_TempTargetPoint taking m_Time seconds under the scene's
    /// gravity; zero angle and speed without a target or with a flight time of 0.
    TimedLaunch ComputeTimedLaunch() const;

protected:
    /// Turns this object `angle` degrees above the horizontal direction toward m_TempTargetPoint.
    void LookAtAngle(float angle);
};
