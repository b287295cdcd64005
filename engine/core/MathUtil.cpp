#include "engine/core/MathUtil.h"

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

std::int32_t FormatShortest(float v, char* out, std::int32_t capacity)
{
    const auto res = std::to_chars(out, out + capacity, v);
    if (res.ec != std::errc{})
    {
        return 0;
    }
    return static_cast<std::int32_t>(res.ptr - out);
}

} // namespace engine::math
