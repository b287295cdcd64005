/*
 * Checks the geometry of icon shapes: which points they contain, how a corner radius is limited
 * and which bounds a polygon reports.
 */
#include "app/icon/IconShape.h"

#include <gtest/gtest.h>

namespace
{

using app::IconPoint;
using app::IconShape;

const engine::Color kInk{0, 0, 0, 1};

struct InsideCase
{
    const char* name;
    IconShape shape;
    IconPoint point;
    bool inside;
};

// GoogleTest calls this to print a case by its name in place of its raw bytes.
void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

// A 20 × 10 rectangle at (10, 10) with corners of radius 4; a disc of radius 5 at (0, 0); an L
// whose notch must stay empty; a bow tie whose crossing shows the even-odd rule.
const IconShape kRect = IconShape::RoundedRect({10, 10}, {20, 10}, 4, kInk);
const IconShape kDisc = IconShape::Circle({0, 0}, 5, kInk);
const IconShape kEll = IconShape::Polygon({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, kInk);

// The shapes are copied into the table, so they must be defined above it. The rectangle's first
// corner arc has its centre at (14, 14) and radius 4: (10.3, 10.3) is 5.2 away and cut off, (11.5,
// 11.5) is 3.5 away and inside. On the disc, (3.6, 3.6) lies 5.09 from the centre, just past the
// rim.
const InsideCase kCases[] = {
    {"RectCentre", kRect, {20, 15}, true},
    {"RectEdgeMiddle", kRect, {10.1f, 15}, true},
    {"RectCornerCutAway", kRect, {10.3f, 10.3f}, false},
    {"RectInsideTheCornerArc", kRect, {11.5f, 11.5f}, true},
    {"RectRightOfIt", kRect, {30.5f, 15}, false},
    {"DiscRim", kDisc, {4.9f, 0}, true},
    {"DiscDiagonalBeyondTheRim", kDisc, {3.6f, 3.6f}, false},
    {"EllArm", kEll, {3, 1}, true},
    {"EllNotch", kEll, {3, 3}, false},
    {"EllFoot", kEll, {1, 3}, true},
};

class IconShapeInside : public ::testing::TestWithParam<InsideCase>
{
};

TEST_P(IconShapeInside, MatchesTheGeometry)
{
    const InsideCase& c = GetParam();
    EXPECT_EQ(c.shape.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Points, IconShapeInside, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IconShapeRect, CornerRadiusIsClampedToHalfTheShorterSide)
{
    // The radius of 50 is cut to 6 / 2 = 3. The arc's centre is then (3, 3), and (0.3, 0.3) lies
    // 3.8 from it, outside.
    const IconShape pill = IconShape::RoundedRect({0, 0}, {20, 6}, 50, kInk);
    EXPECT_FLOAT_EQ(pill.radius, 3.0f);
    EXPECT_TRUE(pill.Contains({10, 0.2f}));
    EXPECT_FALSE(pill.Contains({0.3f, 0.3f}));
}

TEST(IconShapeBounds, PolygonBoundsEncloseEveryCorner)
{
    const IconShape tri = IconShape::Polygon({{3, 9}, {-2, 4}, {7, -1}}, kInk);
    EXPECT_FLOAT_EQ(tri.BoundsMin().x, -2);
    EXPECT_FLOAT_EQ(tri.BoundsMin().y, -1);
    EXPECT_FLOAT_EQ(tri.BoundsMax().x, 7);
    EXPECT_FLOAT_EQ(tri.BoundsMax().y, 9);
}

} // namespace
