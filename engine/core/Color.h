#pragma once

namespace engine
{

/// An RGBA colour of four 32-bit floats, each normally in [0, 1].
struct Color
{
    float r = 0.0f; ///< red
    float g = 0.0f; ///< green
    float b = 0.0f; ///< blue
    float a = 1.0f; ///< alpha (opacity)

    constexpr Color() = default;
    constexpr Color(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// The colour with every channel multiplied by `s` (alpha kept).
    constexpr Color Scaled(float s) const { return {r * s, g * s, b * s, a}; }
    /// The colour moved `t` of the way towards white (alpha kept).
    constexpr Color Lightened(float t) const
    {
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    /// This colour laid over an opaque `below` at its alpha (the result is opaque).
    constexpr Color Over(Color below) const
    {
        return {r * a + below.r * (1 - a), g * a + below.g * (1 - a), b * a + below.b * (1 - a), 1};
    }
    /// Relative luminance of the (sRGB) colour, 0 for black to 1 for white; alpha ignored.
    float Luminance() const;
    /// Contrast ratio of two opaque colours as readability guidelines measure it: 1 (same
    /// luminance) to 21 (black on white); text wants at least 4.5.
    static float Contrast(Color first, Color second);
};

} // namespace engine
