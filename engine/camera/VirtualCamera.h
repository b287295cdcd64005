#pragma once

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace engine
{

class SceneObject;

/// A camera placement the CameraDirector may show. While its object is active and the
/// component enabled it competes for the view: the director shows the one with the highest
/// priority (ties go to the one enabled last) and blends when that changes. It follows a target
/// at a world-space offset and turns to look at a target, each with damping (seconds to close
/// about 99% of the gap; 0 snaps); without a follow target it stays where its object is, and
/// without a look-at target it keeps its object's orientation. It writes the pose it proposes
/// to its own transform. A newly enabled camera or a new target snaps on the next update.
/// Ownership: a component; targets are weak references (a destroyed target reads as none and
/// the camera holds its last pose).
class VirtualCamera : public Component
{
public:
    /// Priority among live virtual cameras (higher wins).
    int GetPriority() const { return m_Priority; }
    /// Sets the priority.
    void SetPriority(int priority) { m_Priority = priority; }
    /// The object followed, or null.
    SceneObject* GetFollow() const { return m_Follow.Get(); }
    /// Sets the object followed (null stops following).
    void SetFollow(SceneObject* target);
    /// The object looked at, or null.
    SceneObject* GetLookAt() const { return m_LookAt.Get(); }
    /// Sets the object looked at (null keeps the object's own orientation).
    void SetLookAt(SceneObject* target);
    /// Offset from the follow target, world units, world axes.
    Vector3 GetFollowOffset() const { return m_FollowOffset; }
    /// Sets the follow offset.
    void SetFollowOffset(Vector3 offset) { m_FollowOffset = offset; }
    /// Offset added to the look-at target's position, world units.
    void SetLookAtOffset(Vector3 offset) { m_LookAtOffset = offset; }
    /// Position damping per world axis, seconds.
    void SetPositionDamping(Vector3 seconds) { m_PositionDamping = seconds; }
    /// Aim damping, seconds.
    void SetAimDamping(float seconds) { m_AimDamping = seconds; }
    /// Vertical field of view in degrees, near and far planes.
    void SetLens(float fieldOfView, float nearClip, float farClip);
    /// A blend used when this camera goes live, instead of the director's default.
    void SetBlendIn(std::optional<CameraBlend> blend) { m_BlendIn = blend; }
    /// The blend-in override.
    const std::optional<CameraBlend>& GetBlendIn() const { return m_BlendIn; }

    /// The pose and lens proposed by the last update.
    const CameraState& GetState() const { return m_State; }
    /// Forgets the damping history: the next update jumps to the targets.
    void Snap() { m_SnapNext = true; }
    /// Order of enabling, for priority ties (bigger is more recent).
    std::uint64_t GetActivationOrder() const { return m_ActivationOrder; }

    /// Computes the proposed state for a frame of `deltaSeconds` (called by the director).
    void UpdateState(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraDirector;

    Handle<SceneObject> m_Follow;
    Handle<SceneObject> m_LookAt;
    CameraState m_State;
    std::optional<CameraBlend> m_BlendIn;
    Vector3 m_FollowOffset{0.0f, 10.0f, -8.0f};
    Vector3 m_LookAtOffset;
    Vector3 m_PositionDamping{1.0f, 1.0f, 1.0f};
    std::uint64_t m_ActivationOrder = 0;
    float m_AimDamping = 0.0f;
    int m_Priority = 10;
    bool m_SnapNext = true;
};

} // namespace engine
