#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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
constexpr float Clamp01(float v)
{
    return Clamp(v, 0.0f, 1.0f);
}
/// Linear interpolation a→b by t (not clamped).
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

/// True when a and b differ by less than the larger of 1e-6 × the larger magnitude and 8 × the
/// smallest normal float (the comparison UI value setters use to skip redundant refreshes).
inline bool Approximately(float a, float b)
{
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

/// Rounds to the nearest integer with ties going to the even integer (banker's rounding).
inline double RoundHalfEven(double v)
{
    return std::nearbyint(v);
}

/// Rounds to `digits` decimals with ties to the even digit, as a decimal (not binary) tie test.
double RoundHalfEvenDecimals(double v, int digits);
/// `v` widened to double, rounded to `digits` decimals (ties to even) and narrowed back; a value
/// too large to have such decimals left stays as it is.
float RoundHalfEvenDecimals(float v, int digits);
/// `v` rounded to a whole number (ties to even) as a 32-bit integer, clamped to the 32-bit range
/// so that no huge or infinite value wraps around; NaN gives 0.
std::int32_t RoundToInt32(double v);
/// `v` clamped to the 32-bit range.
std::int32_t ClampToInt32(std::int64_t v);
/// a + b without wrapping: clamped to the 32-bit range.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return ClampToInt32(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

/// The shortest decimal text that reads back as the same float ("2.5", "3.46", "10").
std::string FormatShortest(float v);
} // namespace math

} // namespace engine
