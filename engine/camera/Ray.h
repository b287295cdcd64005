#pragma once

#include "engine/core/Vector3.h"

namespace engine
{

/// A half-line in world space: the points origin + direction × d for d ≥ 0. A plain value that
/// physics queries take as it is.
struct Ray
{
    Vector3 origin;    ///< start point, world units
    Vector3 direction; ///< unit direction

    /// The point `distance` world units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
