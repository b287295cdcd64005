#pragma once

#include <cmath>

namespace engine
{

/// A 3D vector of 32-bit floats in world units. Axes: +X right, +Y up, +Z forward.
struct Vector3
{
    float x = 0.0f; ///< right component
    float y = 0.0f; ///< up component
    float z = 0.0f; ///< forward component

    constexpr Vector3() = default;
    constexpr Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    /// Euclidean length.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length (no square root).
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction, or zero when the length is at most 1e-5.
    Vector3 Normalized() const
    {
        const float len = Length();
        return len > 1e-5f ? Vector3{x / len, y / len, z / len} : Vector3{};
    }
    /// Shortens the vector to `maxLength` when it is longer; shorter vectors are unchanged.
    Vector3 ClampedLength(float maxLength) const
    {
        const float sq = LengthSquared();
        if (sq > maxLength * maxLength)
        {
            const float s = maxLength / std::sqrt(sq);
            return {x * s, y * s, z * s};
        }
        return *this;
    }

    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product a × b.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points in world units.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    /// Linear interpolation a→b by t (not clamped).
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Moves `current` toward `target` by at most `maxDelta` world units.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta)
    {
        const Vector3 d = target - current;
        const float len = d.Length();
        if (len <= maxDelta || len == 0.0f)
        {
            return target;
        }
        return current + d * (maxDelta / len);
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

} // namespace engine
