#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/weapons/WeaponBase.h"

namespace engine
{
class RectTransform;
} // namespace engine

/// The crosshair-aimed cannon. Each frame while it may shoot it finds the ground point under
/// the crosshair, swings about the vertical axis toward it and, at its fire rate, lobs a ball
/// on the flat one of the two arcs that reach the point at its launch speed (or along its
/// last direction when the point is out of reach). It ignores the magazine and the reload.
/// While a match controller exists it fires only while a match is playing: balls thrown before
/// the countdown or after the result would change the ground outside the match. The crosshair
/// mark is shown while a cannon stands (from its start until it is disabled), so levels without
/// one show no mark. Ownership: a component; the crosshair is a weak reference taken on start.
class Cannon : public WeaponBase
{
public:
    bool m_CanShoot = false; ///< when false the cannon does nothing (authored)
    float m_Force = 0.0f;    ///< launch speed of the balls, units per second (authored)
    engine::LayerMask m_LayerMask = engine::kAllLayers; ///< layers the aiming ray can hit (authored)
    engine::Vector3 m_TargetPosition;                   ///< the point aimed at
    float m_AimHeight = 0.0f; ///< the arc passes this far above the target, units (the ball's radius)
    engine::Handle<engine::RectTransform> m_Crosshair;  ///< the aiming mark, from the crosshair controller

    /// Takes the crosshair from the crosshair controller's instance and shows it (a controller
    /// that registers later is taken on the first frame it is there).
    void Start() override;
    /// Hides the crosshair.
    void OnDisable() override;
    /// Aims, turns and shoots while m_CanShoot is set.
    void Update() override;

    /// Moves m_TargetPosition to the hit of the main camera's ray through the crosshair
    /// (at most kAimDistance units, m_LayerMask); a miss keeps the previous target.
    void MoveTargetToCrosshairHitPoint();
    /// Turns the cannon toward the target about the vertical axis only.
    void CannonLook();
    /// Fires at the fire rate: pitches the muzzle onto the flat arc, spawns a ball and gives
    /// it the muzzle's forward × m_Force as velocity.
    void Shoot() override;

    static constexpr float kAimDistance = 500.0f; ///< longest aiming ray, world units

protected:
    /// Takes the crosshair when it has none yet and shows it.
    void TakeCrosshair();
    /// Pitches the muzzle `angle` degrees above the horizontal direction toward the target.
    void LookAtAngle(float angle);
};
