#pragma once

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine
{

class Collider;
class Rigidbody;

/// A set of physics layers, one bit per layer (bit n = layer n, 0 to 31).
using LayerMask = std::uint32_t;

/// Every layer.
inline constexpr LayerMask kAllLayers = 0xffffffffu;

/// The mask of one layer (0 to 31).
constexpr LayerMask LayerBit(int layer)
{
    return 1u << static_cast<unsigned>(layer & 31);
}

/// Whether a query reports trigger volumes as well as solid ones.
enum class QueryTriggers : std::uint8_t
{
    Ignore,  ///< solid colliders only
    Collide, ///< trigger volumes too
};

/// An axis-aligned box in world units.
struct Bounds
{
    Vector3 min; ///< lowest corner
    Vector3 max; ///< highest corner

    /// Centre point.
    Vector3 Center() const { return (min + max) * 0.5f; }
    /// Half the size along each axis.
    Vector3 Extents() const { return (max - min) * 0.5f; }
    /// Grows the box to take in `o` (plain comparisons: std::fmin is a library call here).
    void Encapsulate(const Bounds& o)
    {
        min = {o.min.x < min.x ? o.min.x : min.x, o.min.y < min.y ? o.min.y : min.y, o.min.z < min.z ? o.min.z : min.z};
        max = {o.max.x > max.x ? o.max.x : max.x, o.max.y > max.y ? o.max.y : max.y, o.max.z > max.z ? o.max.z : max.z};
    }
    /// True when `o` lies wholly inside this box (touching its faces counts as inside).
    bool Contains(const Bounds& o) const
    {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }
    /// Equal corners (compared as floats: -0 equals +0).
    constexpr bool operator==(const Bounds&) const = default;
    /// True when the two boxes share at least one point.
    bool Intersects(const Bounds& o) const
    {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

/// The first (or one) intersection of a ray with a collider.
struct RaycastHit
{
    Collider* collider = nullptr; ///< the collider hit
    Vector3 point;                ///< hit point (world)
    Vector3 normal;               ///< surface normal at the hit (unit, world)
    float distance = 0.0f;        ///< distance from the ray origin (world units)
};

/// Where a swept shape first touches a solid collider.
struct SweepHit
{
    Collider* collider = nullptr; ///< the collider touched (null when it cannot be named)
    Vector3 point;                ///< contact point (world)
    Vector3 normal;               ///< contact normal pointing toward the swept shape (unit)
    float distance = 0.0f;        ///< distance travelled before contact (world units)
    float fraction = 0.0f;        ///< distance ÷ the swept distance, in [0, 1]
};

/// How AddForce and AddExplosionForce apply their amount.
enum class ForceMode : std::uint8_t
{
    Force,          ///< newtons, over one fixed step (impulse = force × step)
    Impulse,        ///< newton-seconds, at once
    VelocityChange, ///< metres per second, at once, ignoring mass
    Acceleration,   ///< metres per second squared, over one fixed step, ignoring mass
};

/// How a rigidbody moves.
enum class BodyType : std::uint8_t
{
    Static,    ///< never moves by simulation; moved only by its transform (rarely)
    Kinematic, ///< moved by its transform; pushes dynamic bodies; velocity measured from motion
    Dynamic,   ///< moved by the simulation (gravity, forces, contacts)
};

} // namespace engine
