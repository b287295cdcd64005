#pragma once

#include "engine/core/Vector3.h"

#include <optional>

/// The two free-flight arcs that carry a projectile launched at a fixed speed from one point
/// to another under gravity along y. Angles are in degrees above the horizontal. Ownership: a
/// plain value.
struct LaunchAngle
{
    float steep = 0.0f; ///< the high arc, degrees
    float flat = 0.0f;  ///< the low arc, degrees (what the cannon uses)

    /// Solves for a launch from `start` to `target` at `speed` (units per second) with
    /// gravity `gravityY` (negative downward, units per second²). None when the target is out
    /// of reach at that speed, or straight above or below the start (no horizontal direction).
    static std::optional<LaunchAngle> Solve(engine::Vector3 start, engine::Vector3 target, float speed,
                                            float gravityY);

    /// The unit direction `angleDegrees` above the horizontal direction from `from` toward
    /// `to` (cos·d + sin·up); zero when `to` lies straight above or below `from`.
    static engine::Vector3 RaisedDirection(engine::Vector3 from, engine::Vector3 to, float angleDegrees);

    /// Degrees per radian, as the arcs are converted.
    static constexpr float kRadToDeg = 57.29578f;
    /// Horizontal distances below this (units) count as straight above or below.
    static constexpr float kMinHorizontalDistance = 1e-5f;
};
