#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// An orientation counts as axis-aligned when each rotated axis lies on a world axis; boxes turned
// by multiples of 90 degrees then keep the cheap AABB tests and join the merged static ground.
bool IsAxisAligned(const Vector3 axes[3])
{
    for (int i = 0; i < 3; ++i)
    {
        const float m = std::max({std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)});
        if (m < 1.0f - 1e-5f)
        {
            return false;
        }
    }
    return true;
}

Vector3 AbsVec(Vector3 v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// `q * Vector3::Right()`, `q * Vector3::Up()` and `q * Vector3::Forward()` as Quaternion's
// operator* works them out (t = 2 u × v, v + w t + u × t), its products with the unit axes' zero
// components left out: the same roundings, a third of the work. Every moving box comes here
// each step.
void RotatedAxes(Quaternion q, Vector3 (&axis)[3])
{
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    {
        const float ty = z * 2.0f;
        const float tz = -y * 2.0f;
        axis[0] = {1.0f + (y * tz - z * ty), ty * w - x * tz, tz * w + x * ty};
    }
    {
        const float tx = -z * 2.0f;
        const float tz = x * 2.0f;
        axis[1] = {tx * w + y * tz, 1.0f + (z * tx - x * tz), tz * w - y * tx};
    }
    {
        const float tx = y * 2.0f;
        const float ty = -x * 2.0f;
        axis[2] = {tx * w - z * ty, ty * w + z * tx, 1.0f + (x * ty - y * tx)};
    }
}
} // namespace

// --- Collider --------------------------------------------------------------------------------

void Collider::SetTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
    {
        return;
    }
    m_IsTrigger = trigger;
    if (m_World && m_Slot >= 0)
    {
        m_World->OnTriggerSwitched(*this);
    }
}

void Collider::SetCenter(Vector3 center)
{
    m_Center = center;
    NotifyShapeChanged();
}

void Collider::NotifyShapeChanged()
{
    if (m_World && m_Slot >= 0)
    {
        m_World->OnColliderChanged(*this);
    }
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    Rigidbody* body = GetComponent<Rigidbody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

WorldShape Collider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    const Vector3 scale = t.GetLossyScale();
    const Quaternion rot = t.GetRotation();
    return BuildShape(t.TransformPoint(m_Center), rot, scale);
}

void Collider::OnEnable()
{
    m_World = &GetScene().GetSystem<PhysicsWorld>();
    m_World->RegisterCollider(*this);
}

void Collider::OnDisable()
{
    if (m_World)
    {
        m_World->UnregisterCollider(*this);
    }
}

// --- BoxCollider -----------------------------------------------------------------------------

void BoxCollider::SetSize(Vector3 size)
{
    m_Size = AbsVec(size);
    NotifyShapeChanged();
}

WorldShape BoxCollider::BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const
{
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    RotatedAxes(rotation, s.axis);
    s.half = Vector3::Scale(AbsVec(scale), m_Size) * 0.5f;
    s.axisAligned = IsAxisAligned(s.axis);
    if (s.axisAligned)
    {
        // Express the box along the world axes so that AABB tests stay exact.
        Vector3 h;
        const float local[3] = {s.half.x, s.half.y, s.half.z};
        for (int i = 0; i < 3; ++i)
        {
            h.x += std::fabs(s.axis[i].x) * local[i];
            h.y += std::fabs(s.axis[i].y) * local[i];
            h.z += std::fabs(s.axis[i].z) * local[i];
        }
        s.half = h;
        s.axis[0] = Vector3::Right();
        s.axis[1] = Vector3::Up();
        s.axis[2] = Vector3::Forward();
    }
    return s;
}

// --- SphereCollider --------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius)
{
    m_Radius = std::max(0.0f, radius);
    NotifyShapeChanged();
}

WorldShape SphereCollider::BuildShape(Vector3 center, Quaternion, Vector3 scale) const
{
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    const Vector3 a = AbsVec(scale);
    s.radius = m_Radius * std::max({a.x, a.y, a.z});
    return s;
}

// --- CapsuleCollider -------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = std::max(0.0f, radius);
    NotifyShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = std::max(0.0f, height);
    NotifyShapeChanged();
}

WorldShape CapsuleCollider::BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const
{
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    const Vector3 a = AbsVec(scale);
    s.radius = m_Radius * std::max(a.x, a.z);
    const float height = std::max(m_Height * a.y, 2.0f * s.radius);
    const float halfSeg = height * 0.5f - s.radius;
    const Vector3 up = rotation * Vector3::Up();
    s.segA = center - up * halfSeg;
    s.segB = center + up * halfSeg;
    return s;
}

} // namespace engine
