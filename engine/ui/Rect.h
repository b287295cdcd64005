#pragma once

#include "engine/core/Vector2.h"

namespace engine
{

/// An axis-aligned rectangle: `x`, `y` is its bottom-left corner (y up), in whatever units the
/// owner states (canvas units or screen pixels).
struct Rect
{
    float x = 0.0f;      ///< left edge
    float y = 0.0f;      ///< bottom edge
    float width = 0.0f;  ///< extent along x
    float height = 0.0f; ///< extent along y

    constexpr bool operator==(const Rect&) const = default;
    /// Bottom-left corner.
    constexpr Vector2 Min() const { return {x, y}; }
    /// Top-right corner.
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    /// Centre point.
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Width and height.
    constexpr Vector2 Size() const { return {width, height}; }
    /// True when `p` lies inside or on the edge.
    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    /// The rectangle with every coordinate multiplied by `s`.
    constexpr Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
};

} // namespace engine
