#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace engine
{
class Canvas;
class RectTransform;
class World;
struct Finger;
} // namespace engine

/// Lets the player steer the aiming mark over the battle HUD with a finger. A drag that
/// starts outside the on-screen controls moves the mark by the finger's displacement since it
/// went down (it never jumps to the finger), and the mark stays wholly inside its parent
/// rectangle. Idle until such a finger goes down; any lifted finger that started outside the
/// controls ends the drag. Without a finger on it, the aim axes (the gamepad's right stick,
/// the keys I/J/K/L) push the mark at m_AimSpeed, kept inside the parent the same way.
/// Ownership: a component of the HUD; the mark and the canvas are weak references; the static
/// instance is the controller created last (weak, per world).
class CrosshairController : public engine::Component
{
public:
    engine::Handle<engine::RectTransform> m_Crosshair; ///< the aiming mark (authored)
    engine::Handle<engine::Canvas> m_HudCanvas; ///< the HUD canvas: scale factor and bounds space (authored)
    std::optional<std::int32_t> m_Finger;       ///< id of the finger being followed, or none
    engine::Vector2 crosshairInitialPosition;   ///< the mark's anchored position when that finger went down
    float m_AimSpeed = 900.0f; ///< canvas units a second the mark moves at full aim deflection

    /// The controller created last in `world`, or null.
    static CrosshairController* Instance(const engine::World& world);
    /// The aiming mark.
    engine::RectTransform* Crosshair() const { return m_Crosshair.Get(); }

    /// Registers this controller as the instance.
    void Awake() override;
    /// Subscribes to finger down, then finger up.
    void OnEnable() override;
    /// Unsubscribes both.
    void OnDisable() override;
    /// Moves the mark after the followed finger, else along the aim axes.
    void Update() override;

    /// `position` (the mark's anchored position, canvas units) limited so the whole mark lies
    /// inside its parent; the lower bound is tested first on each axis.
    engine::Vector2 ClampToScreen(engine::Vector2 position) const;

private:
    void FollowAimAxes(engine::RectTransform& crosshair);
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
};
