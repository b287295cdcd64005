#include "engine/core/MathUtil.h"

#include <algorithm>
#include <charconv>

namespace engine::math
{

double RoundHalfEvenDecimals(double v, int digits)
{
    double scale = 1.0;
    for (int i = 0; i < digits; ++i)
    {
        scale *= 10.0;
    }
    // nearbyint honours the default round-to-nearest-even mode, so an exact binary half such as
    // 212.5 (from 2.125) goes to the even neighbour.
    return std::nearbyint(v * scale) / scale;
}

float RoundHalfEvenDecimals(float v, int digits)
{
    double scale = 1.0;
    for (int i = 0; i < digits; ++i)
    {
        scale *= 10.0;
    }
    // Scaled past 1e18 a double has no decimals left to round: the value stays as it is.
    const double wide = static_cast<double>(v);
    if (!(std::fabs(wide) * scale < 1e18))
    {
        return v;
    }
    return static_cast<float>(std::nearbyint(wide * scale) / scale);
}

std::int32_t RoundToInt32(double v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    const double rounded = RoundHalfEven(v);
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

std::int32_t ClampToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string FormatShortest(float v)
{
    char text[32];
    const auto res = std::to_chars(text, text + sizeof text, v);
    return std::string(text, res.ptr);
}

} // namespace engine::math
