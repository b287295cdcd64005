#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine
{

/// Scalar helpers shared by the vector, quaternion and game code.
namespace math
{
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kEpsilon = 1e-5f;

/// Clamps v into [lo, hi]; the lower bound is tested first.
constexpr float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
/// Clamps v into [0, 1].
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation a→b by t (not clamped).
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

/// True when a and b differ by less than the larger of 1e-6 × the larger magnitude and 8 × the
/// smallest normal float (the comparison UI value setters use to skip redundant refreshes).
inline bool Approximately(float a, float b)
{
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

/// Rounds to the nearest integer with ties going to the even integer (banker's rounding).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

/// Rounds to `digits` decimals with ties to the even digit, as a decimal (not binary) tie test.
double RoundHalfEvenDecimals(double v, int digits);

/// Formats a float in the shortest general decimal form that reads back as the same float.
std::int32_t FormatShortest(float v, char* out, std::int32_t capacity);
} // namespace math

} // namespace engine
