#pragma once

#include "engine/core/Vector3.h"

namespace engine
{

/// A half line in world space: the points origin + direction × d for d ≥ 0. Cameras make them
/// (screen rays) and physics queries take them, so both share this one type. A plain value.
struct Ray
{
    Vector3 origin;                      ///< start point, world units
    Vector3 direction{0.0f, 0.0f, 1.0f}; ///< unit direction, world axes

    Ray() = default;
    /// A ray from `o` along `d` (normalized here; a zero `d` keeps +Z).
    Ray(Vector3 o, Vector3 d)
        : origin(o), direction(d.LengthSquared() > 0.0f ? d.Normalized() : Vector3::Forward())
    {
    }
    /// The point `distance` world units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
