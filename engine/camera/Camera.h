#pragma once

#include "engine/camera/CameraState.h"
#include "engine/camera/Ray.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine
{

/// A perspective camera: the scene object's world pose is the eye (looking along its +Z, +X to
/// the right of the screen), the lens is a vertical field of view with near and far planes, and
/// the aspect comes from the display. Screen points are pixels with the origin at the
/// bottom-left. Ownership: a component; it registers with the world's CameraDirector while
/// enabled. The main camera is the most recently enabled one tagged "MainCamera", else the first
/// enabled camera.
class Camera : public Component
{
public:
    /// The tag that marks the main camera.
    static constexpr const char* kMainCameraTag = "MainCamera";

    /// Vertical field of view in degrees.
    float GetFieldOfView() const { return m_FieldOfView; }
    /// Sets the field of view (clamped to [1, 179] degrees).
    void SetFieldOfView(float degrees);
    /// Near plane distance, world units.
    float GetNearClip() const { return m_Near; }
    /// Far plane distance, world units.
    float GetFarClip() const { return m_Far; }
    /// Sets the clip planes (near at least 0.001, far beyond near).
    void SetClipPlanes(float nearClip, float farClip);
    /// Colour the renderer clears to.
    Color GetBackgroundColor() const { return m_Background; }
    /// Sets the clear colour.
    void SetBackgroundColor(Color c) { m_Background = c; }

    /// Width over height of the display.
    float GetAspect() const;
    /// World-to-view matrix (GL eye space: the camera looks down −Z).
    Matrix4 GetViewMatrix() const;
    /// View-to-clip matrix (GL clip space).
    Matrix4 GetProjectionMatrix() const;
    /// The ray from the near plane through a screen point (pixels).
    Ray ScreenPointToRay(Vector2 screenPixels) const;
    /// A world point to the screen: x, y in pixels, z the distance in front of the camera
    /// (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Pose and lens as a state.
    CameraState GetState() const;
    /// Moves and re-lenses the camera to `state`.
    void ApplyState(const CameraState& state);

    /// The world's main camera, or null.
    static Camera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_Background{0.45f, 0.62f, 0.85f, 1.0f};
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
};

} // namespace engine
