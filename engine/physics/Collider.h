#pragma once

#include "engine/core/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine
{

class PhysicsWorld;
class Rigidbody;

/// A collision volume on a scene object, synced with its transform. Solid colliders block
/// bodies and character sweeps; trigger colliders let everything pass and report contacts
/// (OnTriggerEnter/OnTriggerExit on every component of both objects). The switch between the
/// two works at run time without rebuilding anything the game sees. Ownership: owned by its
/// scene object; registered with its scene's PhysicsWorld while enabled (OnEnable..OnDisable).
/// The physics layer is the scene object's layer, read when the collider is enabled.
class Collider : public Component
{
public:
    /// True for a pass-through trigger volume.
    bool IsTrigger() const { return m_IsTrigger; }
    /// Makes the volume a trigger (true) or solid (false).
    void SetTrigger(bool trigger);
    /// Offset of the volume's centre from the object's origin, in the object's local space.
    Vector3 GetCenter() const { return m_Center; }
    /// Sets the local centre offset.
    void SetCenter(Vector3 center);
    /// The enabled Rigidbody on the same scene object, or null for a static collider.
    Rigidbody* GetAttachedRigidbody() const;
    /// World-space bounding box of the volume (computed from the current transform).
    Bounds GetBounds() const { return ComputeWorldShape().ComputeBounds(); }
    /// The volume placed in the world with the current transform.
    WorldShape ComputeWorldShape() const;
    /// The kind of volume.
    virtual ShapeKind GetShapeKind() const = 0;
    /// True while registered with a physics world (enabled on an active object).
    bool IsRegistered() const { return m_Slot >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Builds the volume in world space for a transform (`center` already in world space,
    /// `rotation` the world orientation, `scale` the lossy scale).
    virtual WorldShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const = 0;
    /// Subclasses call this after changing their dimensions.
    void NotifyShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_World = nullptr;
    std::int32_t m_Slot = -1;
    Vector3 m_Center;
    bool m_IsTrigger = false;
};

} // namespace engine
