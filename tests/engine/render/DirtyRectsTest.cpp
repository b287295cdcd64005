/*
 * Exercises a small set of rectangles that merges near neighbours, cuts its input to a square grid
 * and stays within a fixed count. Each test adds rectangles and then asks whether the held ones
 * still enclose them, which is the rule the merging must keep.
 */
#include "engine/render/DirtyRects.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>

namespace
{

using engine::DirtyRects;

// Shared edges count as held, so a rectangle holds itself.
bool Holds(const DirtyRects::Rect& outer, const DirtyRects::Rect& inner)
{
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// One held rectangle must contain all of r. Being covered by several together does not count.
bool AnyHolds(const DirtyRects& rects, const DirtyRects::Rect& r)
{
    for (std::size_t i = 0; i < rects.Count(); ++i)
    {
        if (Holds(rects[i], r))
        {
            return true;
        }
    }
    return false;
}

TEST(DirtyRects, FarRectanglesStayApartNearOnesMergeAndABridgeJoinsThemAll)
{
    DirtyRects d;
    d.Add({10, 10, 20, 20}, 1024);
    d.Add({200, 10, 210, 20}, 1024);
    EXPECT_EQ(d.Count(), 2u);
    // The gap in x is 2, from 20 to 22. The merged rectangle is the union of both, x 10 to 30 and
    // y 10 to 20.
    d.Add({22, 12, 30, 18}, 1024); // within kNear of the first
    ASSERT_EQ(d.Count(), 2u);
    EXPECT_TRUE(AnyHolds(d, {10, 10, 30, 20}));
    // It overlaps neither, but ends 2 short of y 10 and spans x 25 to 205, so it is near both and
    // all three become one.
    d.Add({25, 5, 205, 8}, 1024); // reaches both
    ASSERT_EQ(d.Count(), 1u);
    EXPECT_TRUE(Holds(d[0], {10, 5, 210, 20}));
}

TEST(DirtyRects, RectanglesAreCutToTheGridAndThoseOutsideItAreDropped)
{
    DirtyRects d;
    d.Add({-5, -5, 3, 4}, 64);
    d.Add({100, 10, 120, 20}, 64);
    d.Add({10, 10, 10, 30}, 64); // empty
    ASSERT_EQ(d.Count(), 1u);
    EXPECT_EQ(d[0].x0, 0);
    EXPECT_EQ(d[0].y0, 0);
    EXPECT_EQ(d[0].x1, 3);
    EXPECT_EQ(d[0].y1, 4);
}

// However many are added, every one stays inside some rectangle held, and no more than kMax are.
TEST(DirtyRects, ManyRectanglesFoldIntoAFewThatStillHoldEveryOne)
{
    // The fixed seed makes each run add the same rectangles.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> at(0, 1000);
    std::uniform_int_distribution<int> side(1, 30);
    DirtyRects d;
    std::vector<DirtyRects::Rect> added;
    for (int i = 0; i < 200; ++i)
    {
        const int x = at(rng);
        const int y = at(rng);
        // A start of 1000 plus a side of 30 would pass 1024. The expected rectangle is cut as the
        // set cuts it, or the check below would ask for area outside the grid.
        const DirtyRects::Rect r{x, y, std::min(x + side(rng), 1024), std::min(y + side(rng), 1024)};
        d.Add(r, 1024);
        added.push_back(r);
        ASSERT_LE(d.Count(), DirtyRects::kMax);
        for (const DirtyRects::Rect& a : added)
        {
            ASSERT_TRUE(AnyHolds(d, a)) << "after " << i << " rectangles";
        }
    }
    d.Clear();
    EXPECT_EQ(d.Count(), 0u);
}

} // namespace
