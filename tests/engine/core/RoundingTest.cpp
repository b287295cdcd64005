/*
 * Checks rounding to 32-bit integers, rounding to two decimals for labels, and addition that stops
 * at the integer limits. The first two run tables of inputs chosen around ties, limits and special
 * values.
 */
#include "engine/core/MathUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(CoreRounding, WholeNumbersTieToTheEvenNeighbourAndClampToThirtyTwoBits)
{
    struct Case
    {
        double value;
        std::int32_t expected;
    };
    // Ties go to the even neighbour, so 8114061.5 and 8114062.5 both give 8114062. Values beyond
    // the range, infinity included, stop at the nearest limit, and NaN gives 0.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {172.80001831054688, 173},
        {207.36003, 207},
        {8114061.5, 8114062},
        {8114062.5, 8114062},
        {2147483647.4, kMax},
        {2147483648.0, kMax},
        {1e20, kMax},
        {-1e20, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(engine::math::RoundToInt32(c.value), c.expected) << c.value;
    }
}

TEST(CoreRounding, TwoDecimalLabelsTieToEvenAndDropTrailingZeros)
{
    struct Case
    {
        float value;
        const char* label;
    };
    // 2.125f is an exact tie and goes to the even 2, while 3.0250001f lies just above one and
    // rounds up.
    const Case cases[] = {
        {2.125f, "2.12"}, {2.375f, "2.38"}, {2.42f, "2.42"},     {2.5f, "2.5"}, {3.0250001f, "3.03"},
        {3.456f, "3.46"}, {10.0f, "10"},    {6.2999997f, "6.3"}, {0.004f, "0"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(engine::math::FormatShortest(engine::math::RoundHalfEvenDecimals(c.value, 2)), c.label)
            << c.value;
    }
}

TEST(CoreRounding, SaturatingAddNeverWraps)
{
    // The plain sum would pass the limit by 90, and signed overflow is undefined in C++.
    EXPECT_EQ(engine::math::SaturatingAdd(kMax - 10, 100), kMax);
    EXPECT_EQ(engine::math::SaturatingAdd(kMin + 10, -100), kMin);
    EXPECT_EQ(engine::math::SaturatingAdd(150, -100), 50);
}

} // namespace
