#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

/// A capsule volume standing along the object's local Y axis: total `height` (both caps
/// included, local units) and `radius`, around the collider's centre. Ownership: as every Collider.
class CapsuleCollider : public Collider
{
public:
    /// Radius in local units.
    float GetRadius() const { return m_Radius; }
    /// Sets the radius (clamped to 0 or more).
    void SetRadius(float radius);
    /// Total height in local units, caps included (never below twice the radius in effect).
    float GetHeight() const { return m_Height; }
    /// Sets the total height (clamped to 0 or more).
    void SetHeight(float height);
    /// Always ShapeKind::Capsule.
    ShapeKind GetShapeKind() const override { return ShapeKind::Capsule; }

protected:
    WorldShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
};

} // namespace engine
