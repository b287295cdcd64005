/*
 * Treats the local pose as the stored truth and derives the world matrix and rotation from it on
 * demand. World-space setters convert through the parent's pose and end in the local setters,
 * which call MarkDirty on a real change. That flags the whole subtree, and the next LocalToWorld
 * call on a flagged transform rebuilds its cache, refreshing dirty ancestors first.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine
{

namespace
{
// Movers set the same pose frame after frame while nothing moves them (a character standing,
// turned the way it already faces); such a set changes nothing, so it dirties nothing: no
// world matrix rebuilt, no child walk, no moved-transform notice for the physics to sync.
// Compared bit for bit, so -0 against +0 or a NaN still counts as a change.
template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

// Visits the children even if this transform is already dirty, so that every descendant's version
// rises with each change and watched descendants get queued.
void Transform::MarkDirty()
{
    m_Dirty = true;
    ++m_Version;
    // The flag keeps a transform from being queued again while its earlier notice is still
    // pending.
    if (m_Watched && !m_QueuedChange)
    {
        m_QueuedChange = true;
        m_Owner.GetScene().QueueChangedTransform(*this);
    }
    for (Transform* child : m_Children)
    {
        child->MarkDirty();
    }
}

void Transform::SetLocalPosition(Vector3 p)
{
    if (SameBits(p, m_LocalPosition))
    {
        return;
    }
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion r)
{
    if (SameBits(r, m_LocalRotation))
    {
        return;
    }
    m_LocalRotation = r;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s)
{
    if (SameBits(s, m_LocalScale))
    {
        return;
    }
    m_LocalScale = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion r)
{
    if (SameBits(p, m_LocalPosition) && SameBits(r, m_LocalRotation))
    {
        return;
    }
    m_LocalPosition = p;
    m_LocalRotation = r;
    MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const
{
    if (m_Dirty)
    {
        const Matrix4 local = Matrix4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        if (m_Parent)
        {
            // The parent refreshes itself first if it is dirty. With an unrotated, unscaled parent
            // at (10, 0, 0), a local position of (1, 2, 3) ends up at (11, 2, 3).
            m_LocalToWorld = m_Parent->LocalToWorld() * local;
            // Rotation is cached apart from the matrix, whose axes also carry scale. Normalizing
            // keeps rounding errors from building up along a deep chain.
            m_WorldRotation = (m_Parent->GetRotation() * m_LocalRotation).Normalized();
        }
        else
        {
            m_LocalToWorld = local;
            m_WorldRotation = m_LocalRotation;
        }
        m_Dirty = false;
    }
    return m_LocalToWorld;
}

Vector3 Transform::GetPosition() const
{
    return LocalToWorld().GetTranslation();
}

void Transform::SetPosition(Vector3 p)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::GetRotation() const
{
    // Called for its side effect of refreshing m_WorldRotation.
    LocalToWorld();
    return m_WorldRotation;
}

void Transform::SetRotation(Quaternion r)
{
    // World rotation is parent times local, so local is the parent's inverse times `r`: a world
    // yaw of 120 degrees under a parent yawed 90 gives a local yaw of 30.
    SetLocalRotation(m_Parent ? (m_Parent->GetRotation().Inverse() * r).Normalized() : r);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r)
{
    if (m_Parent)
    {
        SetLocalPositionAndRotation(m_Parent->InverseTransformPoint(p),
                                    (m_Parent->GetRotation().Inverse() * r).Normalized());
    }
    else
    {
        SetLocalPositionAndRotation(p, r);
    }
}

Vector3 Transform::GetLossyScale() const
{
    return m_Parent ? Vector3::Scale(m_Parent->GetLossyScale(), m_LocalScale) : m_LocalScale;
}

void Transform::LookAt(Vector3 target, Vector3 up)
{
    const Vector3 d = target - GetPosition();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (d.LengthSquared() > 1e-12f)
    {
        SetRotation(Quaternion::LookRotation(d, up));
    }
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    // The inverse is computed anew on each call, not cached, which matters when converting many
    // points.
    return LocalToWorld().Inverse().MultiplyPoint3x4(world);
}

bool Transform::IsChildOf(const Transform& other) const
{
    // The walk starts at this transform itself, which is how SetParent also refuses to make a
    // transform its own parent.
    for (const Transform* t = this; t; t = t->m_Parent)
    {
        if (t == &other)
        {
            return true;
        }
    }
    return false;
}

Transform& Transform::GetRoot()
{
    Transform* t = this;
    while (t->m_Parent)
    {
        t = t->m_Parent;
    }
    return *t;
}

void Transform::DetachFromParent()
{
    if (m_Parent)
    {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_Parent = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorldPose)
{
    if (parent == m_Parent)
    {
        return;
    }
    // A transform cannot become its own ancestor.
    assert(!parent || !parent->IsChildOf(*this));
    // Repeats the check for builds with asserts disabled; a cycle would make MarkDirty and the
    // walks up the parent chain endless.
    if (parent && parent->IsChildOf(*this))
    {
        return;
    }
    // The world pose has to be read before the links change, because a dirty cache would otherwise
    // be rebuilt against the new parent.
    const Vector3 worldPos = GetPosition();
    const Quaternion worldRot = GetRotation();
    DetachFromParent();
    if (parent)
    {
        m_Parent = parent;
        parent->m_Children.push_back(this);
        Scene& target = parent->m_Owner.GetScene();
        if (&target != &m_Owner.GetScene())
        {
            m_Owner.MoveToScene(target);
        }
    }
    if (keepWorldPose)
    {
        SetPositionAndRotation(worldPos, worldRot);
    }
    else
    {
        MarkDirty();
    }
    // A root has no parent that could be inactive, so it is treated as if under an active one.
    m_Owner.UpdateHierarchyActivation(parent ? parent->m_Owner.IsActiveInHierarchy() : true);
}

} // namespace engine
