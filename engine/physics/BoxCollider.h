#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

/// A box volume: `size` (full edge lengths, local units, scaled by the transform) around the
/// collider's centre, turned with the object. Ownership: as every Collider.
class BoxCollider : public Collider
{
public:
    /// Full edge lengths in local units.
    Vector3 GetSize() const { return m_Size; }
    /// Sets the full edge lengths (negative components are taken as positive).
    void SetSize(Vector3 size);
    /// Always ShapeKind::Box.
    ShapeKind GetShapeKind() const override { return ShapeKind::Box; }

protected:
    WorldShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const override;

private:
    Vector3 m_Size{1.0f, 1.0f, 1.0f};
};

} // namespace engine
