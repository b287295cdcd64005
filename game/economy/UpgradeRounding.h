#pragma once

#include <cstdint>
#include <string>

/// The number rules shared by the upgrade labels and prices, so that a label, a stored price
/// and a test table agree to the last digit. Every rounding goes to the nearest value with ties
/// to the even neighbour. Ownership: stateless.
class UpgradeRounding
{
public:
    /// `value` rounded to a whole number, ties to the even one (2.5 → 2, 3.5 → 4).
    static double RoundHalfToEven(double value);
    /// `value` rounded to a whole number (ties to even) as a 32-bit integer, clamped to the
    /// 32-bit range so that no huge or infinite value wraps around; NaN gives 0.
    static std::int32_t ToInt32(double value);
    /// `value` widened to double, rounded to 2 decimals (ties to even), narrowed back.
    static float RoundToTwoDecimals(float value);
    /// The shortest decimal text that reads back as `value` ("2.5", "3.46", "10").
    static std::string FormatShortest(float value);
    /// `value` clamped to the 32-bit range.
    static std::int32_t ClampToInt32(std::int64_t value);
    /// a + b without wrapping: clamped to the 32-bit range.
    static std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
    {
        return ClampToInt32(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
    }
};
