/*
 * Moves a virtual camera towards its follow and look-at targets and records the resulting pose for
 * the director. The object's own transform holds the pose between frames, so damping continues
 * from wherever the transform stands now. Enabling the camera or changing a target sets
 * m_SnapNext, which makes the next UpdateState skip the damping once.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraDirector.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Exponential approach: after `damping` seconds about 99% of the gap is closed, independent of
// the frame rate.
float DampFraction(float damping, float dt)
{
    if (damping <= 0.0f)
    {
        return 1.0f;
    }
    constexpr float kLogResidual = -4.6051702f; // ln(0.01)
    // With damping 1, a step of 0.5 s closes 90% of the gap; two such steps leave 0.1 * 0.1 = 1%,
    // the same as one step of 1 s.
    return 1.0f - std::exp(kLogResidual * dt / damping);
}

} // namespace

void VirtualCamera::SetFollow(SceneObject* target)
{
    m_Follow = target;
    m_SnapNext = true;
}

void VirtualCamera::SetLookAt(SceneObject* target)
{
    m_LookAt = target;
    m_SnapNext = true;
}

void VirtualCamera::SetLens(float fieldOfView, float nearClip, float farClip)
{
    m_State.fieldOfView = math::Clamp(fieldOfView, 1.0f, 179.0f);
    m_State.nearClip = std::max(nearClip, 0.001f);
    // Measured from the near plane just clamped: near 5 and far 2 give a far plane of 5.001.
    m_State.farClip = std::max(farClip, m_State.nearClip + 0.001f);
}

void VirtualCamera::UpdateState(float deltaSeconds)
{
    Transform& self = GetTransform();
    Vector3 position = self.GetPosition();
    if (const SceneObject* follow = m_Follow.Get())
    {
        const Vector3 desired = follow->GetTransform().GetPosition() + m_FollowOffset;
        if (m_SnapNext)
        {
            position = desired;
        }
        else
        {
            position = {math::Lerp(position.x, desired.x, DampFraction(m_PositionDamping.x, deltaSeconds)),
                        math::Lerp(position.y, desired.y, DampFraction(m_PositionDamping.y, deltaSeconds)),
                        math::Lerp(position.z, desired.z, DampFraction(m_PositionDamping.z, deltaSeconds))};
        }
    }
    Quaternion rotation = self.GetRotation();
    if (const SceneObject* lookAt = m_LookAt.Get())
    {
        // Aims from the position computed above, not last frame's, so the view direction matches
        // the new place.
        const Vector3 toTarget = lookAt->GetTransform().GetPosition() + m_LookAtOffset - position;
        // A target almost at the camera itself gives no usable direction, so the current rotation
        // stays.
        if (toTarget.LengthSquared() > 1e-10f)
        {
            const Quaternion desired = Quaternion::LookRotation(toTarget, Vector3::Up());
            rotation = m_SnapNext
                           ? desired
                           : Quaternion::Slerp(rotation, desired, DampFraction(m_AimDamping, deltaSeconds));
        }
    }
    self.SetPositionAndRotation(position, rotation);
    m_State.position = position;
    m_State.rotation = rotation;
    m_SnapNext = false;
}

void VirtualCamera::OnEnable()
{
    m_SnapNext = true;
    CameraDirector::Of(GetWorld()).RegisterVirtualCamera(*this);
}

void VirtualCamera::OnDisable()
{
    CameraDirector::Of(GetWorld()).UnregisterVirtualCamera(*this);
}

} // namespace engine
