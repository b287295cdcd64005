#include "game/economy/UpgradeRounding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

double UpgradeRounding::RoundHalfToEven(double value)
{
    // nearbyint follows the current rounding mode, which the program never changes from
    // round-to-nearest-even.
    return std::nearbyint(value);
}

std::int32_t UpgradeRounding::ToInt32(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    const double rounded = RoundHalfToEven(value);
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

float UpgradeRounding::RoundToTwoDecimals(float value)
{
    // Scaling by 100 is exact enough below 1e16; beyond that a double has no decimals left to
    // round and the value stays as it is.
    const double wide = static_cast<double>(value);
    if (!(std::fabs(wide) < 1e16))
    {
        return value;
    }
    return static_cast<float>(RoundHalfToEven(wide * 100.0) / 100.0);
}

std::string UpgradeRounding::FormatShortest(float value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::int32_t UpgradeRounding::ClampToInt32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min())
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
