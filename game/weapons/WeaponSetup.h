#pragma once

#include "engine/core/Vector3.h"

#include <memory>

namespace engine
{
class Canvas;
class Scene;
class SceneObject;
} // namespace engine

class Cannon;
class CrosshairController;
class WeaponSO;

/// Places the crosshair and cannons for levels that use them (call inside a
/// ConstructionScope). Ownership: nothing; the objects belong to their scenes.
class WeaponSetup
{
public:
    /// A crosshair mark in the middle of `area` (a HUD element under `canvas`), hidden until a
    /// cannon stands, and its controller on `area`'s object.
    static CrosshairController& AddCrosshair(engine::SceneObject& area, engine::Canvas& canvas);
    /// A cannon at `position` in `scene` firing `weapon`'s balls at launch speed `force`,
    /// aiming at the ground tiles. Registers the ball prefabs.
    static Cannon& AddCannon(engine::Scene& scene, engine::Vector3 position, std::shared_ptr<WeaponSO> weapon,
                             float force);

    static constexpr float kMuzzleHeight = 0.8f; ///< height of the muzzle above the cannon's base
};
