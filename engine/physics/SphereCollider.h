#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

/// A sphere volume of `radius` (local units, scaled by the largest scale component) around the
/// collider's centre. Ownership: as every Collider.
class SphereCollider : public Collider
{
public:
    /// Radius in local units.
    float GetRadius() const { return m_Radius; }
    /// Sets the radius (clamped to 0 or more).
    void SetRadius(float radius);
    /// Always ShapeKind::Sphere.
    ShapeKind GetShapeKind() const override { return ShapeKind::Sphere; }

protected:
    WorldShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const override;

private:
    float m_Radius = 0.5f;
};

} // namespace engine
