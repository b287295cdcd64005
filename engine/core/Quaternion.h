#pragma once

#include "engine/core/Vector3.h"

namespace engine
{

/// A unit quaternion for orientations. Euler angles are in degrees and compose like the usual
/// game-engine convention: roll about Z first, then pitch about X, then yaw about Y.
struct Quaternion
{
    float x = 0.0f; ///< vector part x
    float y = 0.0f; ///< vector part y
    float z = 0.0f; ///< vector part z
    float w = 1.0f; ///< scalar part

    constexpr Quaternion() = default;
    constexpr Quaternion(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}
    constexpr bool operator==(const Quaternion&) const = default;

    /// The identity rotation.
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Rotation of `degrees` about `axis` (any length above zero).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    /// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible;
    /// identity for a zero forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// Spherical interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Rotates `from` toward `to` by at most `maxDegrees`.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    /// Angle between two orientations in degrees, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    /// Four-component dot product.
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    /// Hamilton product: applying the result rotates by `o` first, then by this.
    constexpr Quaternion operator*(Quaternion o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const;
    /// The inverse rotation (conjugate of a unit quaternion).
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    /// The same rotation scaled back to unit length (identity for a zero quaternion).
    Quaternion Normalized() const;
    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
};

} // namespace engine
