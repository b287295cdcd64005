/*
 * Derives view and projection matrices from the object's pose and the lens, and converts between
 * pixels and world space. Both conversions work directly from the pose's axes and share one scale,
 * the tangent of half the field of view, widened by the aspect horizontally, so a change to one
 * must be matched in the other. Enabling and disabling keep the CameraDirector informed, and Main
 * asks it for the answer.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraDirector.h"
#include "engine/scene/Display.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void Camera::SetFieldOfView(float degrees)
{
    // The limits stay clear of 0 and 180 degrees, where the tangent of the half angle is zero or
    // unbounded.
    m_FieldOfView = math::Clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip)
{
    m_Near = std::max(nearClip, 0.001f);
    // Needs the near plane already clamped above: 0 and 0 give 0.001 and 0.002.
    m_Far = std::max(farClip, m_Near + 0.001f);
}

float Camera::GetAspect() const
{
    return Display::Of(GetWorld()).GetAspect();
}

Matrix4 Camera::GetViewMatrix() const
{
    const Transform& t = GetTransform();
    const Vector3 eye = t.GetPosition();
    return Matrix4::LookAt(eye, eye + t.Forward(), t.Up());
}

Matrix4 Camera::GetProjectionMatrix() const
{
    return Matrix4::Perspective(m_FieldOfView, GetAspect(), m_Near, m_Far);
}

Ray Camera::ScreenPointToRay(Vector2 screenPixels) const
{
    const Vector2 size = Display::Of(GetWorld()).GetSize();
    // Maps pixels to -1 to 1: x = 600 on a width of 800 gives 0.5.
    const float ndcX = 2.0f * screenPixels.x / size.x - 1.0f;
    const float ndcY = 2.0f * screenPixels.y / size.y - 1.0f;
    const float tanHalf = std::tan(m_FieldOfView * math::kDegToRad * 0.5f);
    const Transform& t = GetTransform();
    // A point on the plane one unit ahead, then scaled back to the near plane for the origin.
    const Vector3 ahead =
        t.Forward() + t.Right() * (ndcX * tanHalf * GetAspect()) + t.Up() * (ndcY * tanHalf);
    // The forward part of `ahead` is 1, so scaling by m_Near lands on the near plane; a normalized
    // vector would fall short of it off centre.
    return Ray{t.GetPosition() + ahead * m_Near, ahead.Normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Transform& t = GetTransform();
    const Vector3 d = world - t.GetPosition();
    const float depth = Vector3::Dot(d, t.Forward());
    const Vector2 size = Display::Of(GetWorld()).GetSize();
    // Dividing by a depth near zero would blow up, so such points report the screen centre.
    if (std::fabs(depth) < 1e-6f)
    {
        return {size.x * 0.5f, size.y * 0.5f, depth};
    }
    const float tanHalf = std::tan(m_FieldOfView * math::kDegToRad * 0.5f);
    // Behind the camera the negative depth mirrors x and y, so check the sign of z before using
    // them.
    const float ndcX = Vector3::Dot(d, t.Right()) / (depth * tanHalf * GetAspect());
    const float ndcY = Vector3::Dot(d, t.Up()) / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, depth};
}

CameraState Camera::GetState() const
{
    CameraState s;
    s.position = GetTransform().GetPosition();
    s.rotation = GetTransform().GetRotation();
    s.fieldOfView = m_FieldOfView;
    s.nearClip = m_Near;
    s.farClip = m_Far;
    return s;
}

void Camera::ApplyState(const CameraState& state)
{
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    // Going through the setters clamps an out-of-range state, so GetState may return different
    // lens values.
    SetFieldOfView(state.fieldOfView);
    SetClipPlanes(state.nearClip, state.farClip);
}

Camera* Camera::Main(World& world)
{
    return CameraDirector::Of(world).GetMainCamera();
}

void Camera::OnEnable()
{
    CameraDirector::Of(GetWorld()).RegisterCamera(*this);
}

void Camera::OnDisable()
{
    CameraDirector::Of(GetWorld()).UnregisterCamera(*this);
}

} // namespace engine
