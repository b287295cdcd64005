#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

class SceneObject;

/// Position, orientation and scale of a scene object relative to its parent, with the world
/// pose derived lazily. A set to the local value it already has (bit for bit) is no change: the
/// version stays, nothing below it is dirtied and no moved-transform notice goes out.
/// Ownership: embedded in its SceneObject; the parent and child links are non-owning and kept
/// consistent by the scene (a destroyed object leaves its parent's list).
class Transform
{
public:
    explicit Transform(SceneObject& owner) : m_Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The scene object this transform belongs to.
    SceneObject& GetSceneObject() const { return m_Owner; }

    /// Position relative to the parent (world units).
    Vector3 GetLocalPosition() const { return m_LocalPosition; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vector3 p);
    /// Orientation relative to the parent.
    Quaternion GetLocalRotation() const { return m_LocalRotation; }
    /// Sets the orientation relative to the parent.
    void SetLocalRotation(Quaternion r);
    /// Scale relative to the parent.
    Vector3 GetLocalScale() const { return m_LocalScale; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vector3 s);
    /// Sets local position and rotation together (one change notice).
    void SetLocalPositionAndRotation(Vector3 p, Quaternion r);

    /// World position.
    Vector3 GetPosition() const;
    /// Moves the object so that its world position is `p`.
    void SetPosition(Vector3 p);
    /// World orientation.
    Quaternion GetRotation() const;
    /// Turns the object so that its world orientation is `r`.
    void SetRotation(Quaternion r);
    /// Sets world position and orientation together.
    void SetPositionAndRotation(Vector3 p, Quaternion r);
    /// Approximate world scale (product of local scales; exact without rotated non-uniform scale).
    Vector3 GetLossyScale() const;

    /// Unit forward (+Z) of the world orientation.
    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    /// Unit right (+X) of the world orientation.
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    /// Unit up (+Y) of the world orientation.
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    /// Turns the object so that its forward points at `target` (world point).
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    /// Local-to-world matrix.
    const Matrix4& LocalToWorld() const;
    /// World point to this transform's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Local point to world space.
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }

    /// The parent transform, or null for a root.
    Transform* GetParent() const { return m_Parent; }
    /// Children in the order they were attached.
    const std::vector<Transform*>& GetChildren() const { return m_Children; }
    /// Number of children.
    std::size_t GetChildCount() const { return m_Children.size(); }
    /// Re-parents this transform (null makes it a root). With `keepWorldPose` the world
    /// position and orientation stay as they were; otherwise the local values are kept.
    /// Moving under a parent of another scene moves the subtree into that scene.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    /// The topmost ancestor (this transform for a root).
    Transform& GetRoot();
    /// True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& other) const;

    /// Counter bumped whenever the world pose changes, including through an ancestor.
    std::uint32_t GetVersion() const { return m_Version; }
    /// Asks for this transform to be queued in its scene's changed-transform list whenever its
    /// world pose changes (used by physics to sync bodies without polling every object).
    void SetChangeWatched(bool watched) { m_Watched = watched; }
    /// The record number the watching system keeps for this transform (-1: none).
    std::int32_t GetWatchSlot() const { return m_WatchSlot; }
    /// Sets the watching system's record number (-1: none).
    void SetWatchSlot(std::int32_t slot) { m_WatchSlot = slot; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;

    void MarkDirty();
    void DetachFromParent();

    SceneObject& m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale{1, 1, 1};
    mutable Matrix4 m_LocalToWorld;
    mutable Quaternion m_WorldRotation;
    std::uint32_t m_Version = 0;
    std::int32_t m_WatchSlot = -1;
    mutable bool m_Dirty = true;
    bool m_Watched = false;
    bool m_QueuedChange = false;
};

} // namespace engine
