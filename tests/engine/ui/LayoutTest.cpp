/*
 * Checks the arithmetic from window pixels to canvas units to element rects. The canvas comes
 * first: its scale factor from the window size, by match or as a constant. Then come anchors,
 * pivot, offset and parent scale, read back as canvas rects, screen rects and corners, and last a
 * grid that places its children itself. Unless a test resizes the window or changes the mode, the
 * canvas is 1080x1920 units on 540x960 pixels, so a screen number is half the canvas number.
 * Canvas rects count from the bottom-left, while the canvas's local space counts from its centre.
 */
#include "UiFixture.h"

#include "engine/testing/CaseName.h"
#include "engine/ui/GridLayoutGroup.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::Rect;
using engine::Vector2;
using uitest::ExpectRect;
using uitest::UiFixture;

// A window size and a match value between 0 (width decides) and 1 (height decides), with the scale
// factor they must give.
struct ScaleCase
{
    int width, height;
    float match;
    float expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << " match " << c.match;
}

class UiCanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase>
{
};

// The factor blends window width / 1080 with window height / 1920. A 1080x1080 window has ratios 1
// and 0.5625; halfway between them is sqrt(1 * 0.5625) = 0.75, where a plain average would give
// 0.78125.
TEST_P(UiCanvasScale, ReferenceResolutionMapsToTheScreen)
{
    const ScaleCase& c = GetParam();
    engine::Display::Of(world()).SetSize(c.width, c.height);
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->GetScaleFactor(), c.expected, 1e-5f);
    // Units times the factor must give the window's pixels back: at 0.5625 the canvas is 1920
    // units wide, and 1920 * 0.5625 = 1080.
    EXPECT_NEAR(canvas->GetSize().x * c.expected, static_cast<float>(c.width), 1e-3f);
}

// The last row has ratios 2 and 0.5, which cancel to exactly 1 in a geometric blend; an average
// would give 1.25.
INSTANTIATE_TEST_SUITE_P(Ui, UiCanvasScale,
                         ::testing::Values(ScaleCase{540, 960, 0.0f, 0.5f}, // the portrait window
                                           ScaleCase{1080, 1920, 1.0f, 1.0f},
                                           ScaleCase{1080, 1080, 0.0f, 1.0f},
                                           ScaleCase{1080, 1080, 1.0f, 0.5625f},
                                           ScaleCase{1080, 1080, 0.5f, 0.75f}, // geometric, not arithmetic
                                           ScaleCase{2160, 960, 0.5f, 1.0f}));

// With a constant factor the reference size plays no part: 540x960 pixels at 2 pixels per unit
// leave 270x480 units. Pixel (270, 480) is the window's centre, hence local (0, 0).
TEST_F(UiFixture, UiCanvasConstantPixelSizeUsesItsFactor)
{
    canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(2.0f);
    EXPECT_EQ(canvas->GetScaleFactor(), 2.0f);
    EXPECT_EQ(canvas->GetSize(), (Vector2{270, 480}));
    EXPECT_EQ(canvas->ScreenToLocal({270, 480}), (Vector2{0, 0})) << "local space is centred";
}

// The five fields passed to Place, and the rect they must produce.
struct PlaceCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pos, size, pivot;
    Rect canvasRect; // in the 1080×1920 canvas, bottom-left origin
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiRectPlacement : public UiFixture, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(UiRectPlacement, AnchorsPivotAndOffsets)
{
    const PlaceCase& c = GetParam();
    auto& rect = Add("r", c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
    ExpectRect(rect.GetCanvasRect(), c.canvasRect, c.name);
    // The screen rect is the canvas rect times the scale factor, 0.5 in this fixture, so one table
    // checks both.
    ExpectRect(rect.GetScreenRect(), c.canvasRect.Scaled(0.5f), c.name);
}

// Where the anchors meet, the size is the element's own and the pivot lands on anchor plus offset:
// pinned top-right, 1080 - 20 - 100 = 960. Where they are apart, the size is added to the stretch
// between them, so a negative one makes margins: 1080 - 40 = 1040 wide, starting at 20.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiRectPlacement,
    ::testing::Values(
        PlaceCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {440, 910, 200, 100}},
        PlaceCase{"centred and moved",
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {50, -10},
                  {200, 100},
                  {0.5f, 0.5f},
                  {490, 900, 200, 100}},
        PlaceCase{"pinned to the top-right by its top-right corner",
                  {1, 1},
                  {1, 1},
                  {-20, -20},
                  {100, 60},
                  {1, 1},
                  {960, 1840, 100, 60}},
        PlaceCase{"pinned bottom-left with a pivot in the middle",
                  {0, 0},
                  {0, 0},
                  {100, 100},
                  {80, 80},
                  {0.5f, 0.5f},
                  {60, 60, 80, 80}},
        PlaceCase{"stretched with margins",
                  {0, 0},
                  {1, 1},
                  {0, 0},
                  {-40, -100},
                  {0.5f, 0.5f},
                  {20, 50, 1040, 1820}},
        PlaceCase{
            "top bar stretched across", {0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1}, {0, 1720, 1080, 200}}),
    engine::testing::CaseName{});

// The parent's 200x200 square shrinks to 100x100 about (540, 960), which puts its top-right corner
// at (590, 1010). The child hangs there by its own top-right pivot and takes the same scale: 20
// becomes 10, from (580, 1000).
TEST_F(UiFixture, UiRectScaleActsAboutThePivotAndReachesChildren)
{
    auto& parent = Add("parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {0.5f, 0.5f});
    auto& child = Add("child", {1, 1}, {1, 1}, {0, 0}, {20, 20}, {1, 1}, &parent.GetSceneObject());
    parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(parent.GetCanvasRect(), {490, 910, 100, 100}, "parent shrinks about its centre");
    ExpectRect(child.GetCanvasRect(), {580, 1000, 10, 10}, "child stays at the parent's corner, shrunk");
}

TEST_F(UiFixture, UiRectCornersAndSpacesRoundTrip)
{
    // The crosshair case: a parent area, the corners of which are read in screen pixels and
    // brought into the canvas's local space.
    auto& area = Add("area", {0, 0}, {1, 1}, {0, 0}, {-200, -400}, {0.5f, 0.5f});
    // The area is 880x1520 units from (100, 200), which is 440x760 pixels from (50, 100). The
    // corners run clockwise from the bottom-left, and callers index them by that order.
    std::array<Vector2, 4> corners;
    area.GetWorldCorners(corners);
    EXPECT_EQ(corners[0], (Vector2{50, 100}));  // bottom-left, pixels
    EXPECT_EQ(corners[1], (Vector2{50, 860}));  // top-left
    EXPECT_EQ(corners[2], (Vector2{490, 860})); // top-right
    EXPECT_EQ(corners[3], (Vector2{490, 100})); // bottom-right
    // From pixels to centred units: (50 - 270) * 2 = -440 and (100 - 480) * 2 = -760.
    EXPECT_EQ(canvas->ScreenToLocal(corners[0]), (Vector2{-440, -760}));
    EXPECT_EQ(canvas->ScreenToLocal(corners[2]), (Vector2{440, 760}));
    EXPECT_EQ(canvas->LocalToScreen({-440, -760}), corners[0]);

    auto& mark =
        Add("mark", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {40, 40}, {0.5f, 0.5f}, &area.GetSceneObject());
    // The mark's centre is the area's centre (540, 960) plus (100, 50), halved into pixels.
    EXPECT_EQ(mark.GetScreenPosition(), (Vector2{320, 505}));
    EXPECT_EQ(mark.ScreenToLocal(mark.GetScreenPosition()), (Vector2{0, 0}));
    EXPECT_EQ(mark.ScreenToLocal({330, 505}), (Vector2{20, 0})) << "one pixel is two canvas units";
    EXPECT_TRUE(mark.ContainsScreenPoint({325, 510}));
    // The mark covers 40 units, or 20 pixels, about x = 320, so 345 is past its right edge at 330.
    EXPECT_FALSE(mark.ContainsScreenPoint({345, 505}));
}

// A RectTransform with no canvas above it has nothing to be measured against: GetLayout reports
// failure, and the other getters answer with an empty rect and null.
TEST_F(UiFixture, UiRectOutsideACanvasHasNoLayout)
{
    engine::SceneObject& loose = h.GetScene().CreateObject("loose");
    auto& rect = loose.AddComponent<engine::RectTransform>();
    engine::UiLayout layout;
    EXPECT_FALSE(rect.GetLayout(layout));
    EXPECT_EQ(rect.GetScreenRect(), (Rect{}));
    EXPECT_EQ(rect.GetCanvas(), nullptr);
}

TEST_F(UiFixture, UiGridLayoutPlacesActiveChildrenInReadingOrder)
{
    // The first cell sits at the left padding 5 and at 400 - 10 - 50 = 340, below the top padding.
    // The next column is 100 + 10 further right, the next row 50 + 20 lower.
    auto& panel = Add("panel", {0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0});
    auto& grid = panel.GetSceneObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 20});
    grid.SetPadding(5, 5, 10);
    grid.SetColumns(2);
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
    {
        // The far-off position and 1x1 size would show up in the rects if the grid did not
        // override them.
        cells.push_back(&Add("cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {999, 999}, {1, 1}, {0.5f, 0.5f},
                             &panel.GetSceneObject()));
    }
    cells[1]->GetSceneObject().SetActive(false); // takes no cell
    ExpectRect(cells[0]->GetCanvasRect(), {5, 340, 100, 50}, "first cell, top-left");
    ExpectRect(cells[2]->GetCanvasRect(), {115, 340, 100, 50}, "second cell, the hidden one skipped");
    ExpectRect(cells[3]->GetCanvasRect(), {5, 270, 100, 50}, "next row");
    ExpectRect(cells[4]->GetCanvasRect(), {115, 270, 100, 50}, "next row, second column");

    grid.SetColumns(0); // fit: (400 - 10 + 10) / 110 = 3 columns
    grid.SetAlignment(engine::GridAlignment::Center);
    // Four active cells in 3 columns put the last one alone on the second row. The block is 3 *
    // 100 + 2 * 10 = 320 wide in the 390 left by the padding, so it starts at 5 + 35 = 40, and the
    // lone cell lines up with the block's left edge.
    ExpectRect(cells[4]->GetCanvasRect(), {40, 270, 100, 50}, "fitted, centred block of 3 columns");
}

} // namespace
