#pragma once

#include <cmath>

namespace engine
{

/// A 2D vector of 32-bit floats (screen pixels, canvas units or plane coordinates).
struct Vector2
{
    float x = 0.0f; ///< first component
    float y = 0.0f; ///< second component

    constexpr Vector2() = default;
    constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;

    /// Euclidean length.
    float Length() const { return std::sqrt(x * x + y * y); }
    /// Squared length (no square root).
    constexpr float LengthSquared() const { return x * x + y * y; }
    /// Unit vector in the same direction, or zero for a (near) zero vector.
    Vector2 Normalized() const
    {
        const float len = Length();
        return len > 1e-5f ? Vector2{x / len, y / len} : Vector2{};
    }
    /// Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};

} // namespace engine
