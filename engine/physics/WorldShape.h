#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine
{

/// The kind of a collider's volume.
enum class ShapeKind : std::uint8_t
{
    Box,
    Sphere,
    Capsule,
};

/// A collider's volume placed in the world, in the form the exact tests use: a box is an
/// oriented box (centre, three unit axes, half extents), a sphere a centre and radius, a capsule
/// the segment between its two inner sphere centres plus its radius. Plain value, no ownership.
struct WorldShape
{
    ShapeKind kind = ShapeKind::Box;                     ///< which members below apply
    Vector3 center;                                      ///< box or sphere centre; capsule midpoint
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< box axes (unit, world)
    Vector3 half{0.5f, 0.5f, 0.5f};                      ///< box half extents along its axes
    float radius = 0.5f;                                 ///< sphere or capsule radius
    Vector3 segA;                                        ///< capsule inner segment start
    Vector3 segB;                                        ///< capsule inner segment end
    bool axisAligned = true;                             ///< box axes are the world axes (cheap tests apply)

    /// The world-space bounding box.
    Bounds ComputeBounds() const;
};

/// Exact overlap and ray tests between world shapes. Touching counts as overlapping.
namespace shape_tests
{
/// True when the shape and the sphere (`c`, `r`) share a point.
bool OverlapsSphere(const WorldShape& s, Vector3 c, float r);
/// True when the two shapes share a point.
bool Overlaps(const WorldShape& a, const WorldShape& b);
/// Distance along the ray to the shape's surface, or a negative value for a miss; a ray that
/// starts inside the shape misses it. `normal` (out) receives the surface normal at the hit.
float Raycast(const WorldShape& s, const Ray& ray, float maxDistance, Vector3& normal);
/// The point of the box closest to `p` (on or inside it).
Vector3 ClosestPointOnBox(const WorldShape& box, Vector3 p);
} // namespace shape_tests

} // namespace engine
