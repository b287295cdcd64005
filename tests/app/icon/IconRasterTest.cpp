/*
 * Checks how shapes on a square grid become RGBA pixels, with pictures small enough to work out by
 * hand. The tests render a few shapes and then read single channels, or add up the alpha to get
 * the covered area.
 */
#include "app/icon/IconRaster.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

using app::IconRaster;
using app::IconShape;

std::uint8_t Channel(const engine::Bitmap& img, int x, int y, int c)
{
    // Rows follow one another with four bytes to a pixel, c being 0 to 3 for red, green, blue and
    // alpha. In a picture 4 wide, the alpha at (2, 1) is byte (1 * 4 + 2) * 4 + 3 = 27.
    return img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(c)];
}

double AlphaSum(const engine::Bitmap& img)
{
    double sum = 0;
    // Alpha is every fourth byte from index 3 on. A half-covered pixel adds about 0.5, so the sum
    // is an area in pixels.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
    {
        sum += img.rgba[i] / 255.0;
    }
    return sum;
}

TEST(IconRasterCoverage, ADiscCoversItsAreaAtEverySize)
{
    const std::vector<IconShape> disc{IconShape::Circle({8, 8}, 5, {1, 1, 1, 1})};
    for (const int size : {16, 24, 64, 256})
    {
        const engine::Bitmap img = IconRaster::Render(disc, 16, size);
        const double scale = size / 16.0;
        // At 64 px the scale is 4, which makes the area 25 * 16 * pi, about 1257 pixels, with 2
        // percent allowed either way.
        const double area = std::numbers::pi * 25 * scale * scale;
        EXPECT_NEAR(AlphaSum(img), area, area * 0.02) << size << " px";
    }
}

TEST(IconRasterCoverage, EdgesAreBlendedNotStepped)
{
    // A rectangle whose right edge runs through the middle of pixel column 2.
    const std::vector<IconShape> half{IconShape::RoundedRect({0, 0}, {2.5f, 4}, 0, {0, 0, 1, 1})};
    const engine::Bitmap img = IconRaster::Render(half, 4, 4);
    EXPECT_EQ(Channel(img, 1, 1, 3), 255);
    EXPECT_NEAR(Channel(img, 2, 1, 3), 128, 2);
    EXPECT_EQ(Channel(img, 2, 1, 2), 255) << "a half-covered pixel keeps the shape's colour";
    EXPECT_EQ(Channel(img, 3, 1, 3), 0);
}

TEST(IconRasterBlending, TranslucentShapesBlendOverWhatIsBelow)
{
    // Later shapes are painted over earlier ones: blue fills the left two columns, then
    // half-opaque white covers everything.
    const std::vector<IconShape> shapes{
        IconShape::RoundedRect({0, 0}, {2, 4}, 0, {0, 0, 1, 1}),
        IconShape::RoundedRect({0, 0}, {4, 4}, 0, {1, 1, 1, 0.5f}),
    };
    const engine::Bitmap img = IconRaster::Render(shapes, 4, 4);
    // Over blue: half white, half blue, opaque.
    EXPECT_NEAR(Channel(img, 0, 0, 0), 128, 1);
    EXPECT_EQ(Channel(img, 0, 0, 2), 255);
    EXPECT_EQ(Channel(img, 0, 0, 3), 255);
    // Over nothing: white at half opacity (straight alpha, not darkened).
    EXPECT_EQ(Channel(img, 3, 0, 0), 255);
    EXPECT_NEAR(Channel(img, 3, 0, 3), 128, 1);
}

TEST(IconRasterBounds, ShapesReachingPastTheCanvasAreClipped)
{
    // A disc around the top-left corner and a triangle above the diagonal, both mostly outside.
    const std::vector<IconShape> shapes{IconShape::Circle({0, 0}, 6, {1, 0, 0, 1}),
                                        IconShape::Polygon({{-10, -10}, {20, -10}, {20, 20}}, {0, 1, 0, 1})};
    // Pixel (0, 4) has its centre about 4.5 from the corner, inside the radius of 6. Pixel (7, 0)
    // is beyond the disc but above the diagonal, hence green. Pixel (0, 7) is outside both and
    // stays empty.
    const engine::Bitmap img = IconRaster::Render(shapes, 8, 8);
    ASSERT_EQ(img.width, 8);
    EXPECT_EQ(Channel(img, 0, 4, 0), 255);
    EXPECT_EQ(Channel(img, 0, 4, 3), 255);
    EXPECT_EQ(Channel(img, 7, 0, 1), 255);
    EXPECT_EQ(Channel(img, 0, 7, 3), 0);
}

} // namespace
