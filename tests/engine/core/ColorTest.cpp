#include "engine/core/Color.h"

#include <gtest/gtest.h>

namespace
{

using engine::Color;

// Known ratios of the readability guidelines: black on white is 21, a colour on itself 1, and
// mid grey #777 on white sits just under the 4.5 that text needs.
TEST(CoreColor, ContrastMatchesTheGuidelinesFigures)
{
    struct Case
    {
        Color a;
        Color b;
        float ratio;
    };
    const Case cases[] = {
        {Color::Black(), Color::White(), 21.0f},
        {Color::White(), Color::Black(), 21.0f},
        {{0.3f, 0.5f, 0.7f}, {0.3f, 0.5f, 0.7f}, 1.0f},
        {{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f}, Color::White(), 4.48f},
        {{1, 0, 0}, Color::White(), 4.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(Color::Contrast(c.a, c.b), c.ratio, 0.01f);
    }
}

TEST(CoreColor, ATranslucentColourOverAnotherBlendsByItsAlpha)
{
    const Color half{1, 1, 1, 0.5f};
    const Color blended = half.Over(Color::Black());
    EXPECT_FLOAT_EQ(blended.r, 0.5f);
    EXPECT_FLOAT_EQ(blended.a, 1.0f);
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f, 1}.Over(Color::White())), (Color{0.2f, 0.4f, 0.6f, 1}));
}

} // namespace
