// A canvas scaled by the window's shorter side, in the form its aspect asks for: elements
// placed per form, the safe margin and grids that change shape and shrink to fit.
#include "UiFixture.h"

#include "engine/testing/CaseName.h"
#include "engine/ui/GridLayoutGroup.h"

#include <ostream>
#include <vector>

namespace
{

using engine::Rect;
using engine::RectPlacement;
using engine::UiForm;
using engine::Vector2;
using uitest::ExpectRect;
using uitest::UiFixture;

// One window in pixels, with the canvas size in units and the form it must give.
struct ShortSideCase
{
    const char* name;
    int width, height;
    Vector2 canvasSize; // units
    UiForm form;
};

// Gives the row's own name to gtest, so a failing case prints as "hd" rather than as raw bytes.
void PrintTo(const ShortSideCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiShorterSide : public UiFixture, public ::testing::WithParamInterface<ShortSideCase>
{
};

// 1080 units on the shorter side, at least 1440 on the longer (a square window grows instead).
TEST_P(UiShorterSide, TheShorterSideIs1080UnitsAndTheLongerAtLeast1440)
{
    // Units per pixel come from the shorter side first: 1280x720 gives 1080/720 = 1.5, so the
    // canvas is 1920x1080. If that leaves the longer side under 1440, the longer side sets the
    // scale instead: 900x1000 would be 1080x1200, so the scale becomes 1440/1000 = 1.44 and the
    // canvas 1296x1440.
    const ShortSideCase& c = GetParam();
    engine::Display::Of(world()).SetSize(c.width, c.height);
    canvas->SetScaleMode(engine::CanvasScaleMode::ShorterSide);
    canvas->SetMinimumLongSide(1440);
    EXPECT_NEAR(canvas->GetSize().x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(canvas->GetSize().y, c.canvasSize.y, 0.05f);
    EXPECT_EQ(canvas->GetForm(), c.form);
}

// The square window satisfies neither "taller" nor "wider", and the table pins it to Landscape.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiShorterSide,
    ::testing::Values(ShortSideCase{"phone", 540, 960, {1080, 1920}, UiForm::Portrait},
                      ShortSideCase{"tall phone", 1080, 2400, {1080, 2400}, UiForm::Portrait},
                      ShortSideCase{"hd", 1280, 720, {1920, 1080}, UiForm::Landscape},
                      ShortSideCase{"tiny", 640, 360, {1920, 1080}, UiForm::Landscape},
                      ShortSideCase{"4k", 3840, 2160, {1920, 1080}, UiForm::Landscape},
                      ShortSideCase{"four by three", 1024, 768, {1440, 1080}, UiForm::Landscape},
                      ShortSideCase{"square", 1000, 1000, {1440, 1440}, UiForm::Landscape},
                      ShortSideCase{"nearly square portrait", 900, 1000, {1296, 1440}, UiForm::Portrait}),
    engine::testing::CaseName{});

// The placement given to Add serves the upright form until PlaceIn gives the landscape form one of
// its own. The last argument of At is a scale that belongs to that form alone, so the upright
// button keeps its full 200x100.
TEST_F(UiFixture, UiFormEachFormHasItsOwnPlacementAndSettersChangeBoth)
{
    canvas->SetScaleMode(engine::CanvasScaleMode::ShorterSide);
    auto& rect = Add("button", {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 100});
    rect.PlaceIn(UiForm::Landscape, RectPlacement::At({1, 0.5f}, {-150, 0}, {200, 100}, 0.5f));
    EXPECT_TRUE(rect.HasTwoForms());
    ExpectRect(rect.GetCanvasRect(), {440, 50, 200, 100}, "upright: bottom middle");
    engine::Display::Of(world()).SetSize(960, 540); // the same canvas on its side: 1920 x 1080
    // The anchor is the middle of the right edge, (1920, 540), and the offset puts the centre at
    // 1770. At half size the button is 100x50, so its corner lies at 1770 - 50 = 1720 and 540 - 25
    // = 515.
    ExpectRect(rect.GetCanvasRect(), {1720, 515, 100, 50}, "on its side: right middle, at half size");
    rect.SetAnchoredPosition({-300, 0});
    ExpectRect(rect.GetCanvasRect(), {1570, 515, 100, 50}, "a setter moves it in this form");
    engine::Display::Of(world()).SetSize(540, 960);
    // The setter ran while the canvas was on its side, yet the upright position changed too:
    // centre 540 - 300 = 240 and 0, so the corner is at 140, -50.
    ExpectRect(rect.GetCanvasRect(), {140, -50, 200, 100}, "and in the other");
}

// The default scale mode is kept here, so the canvas is 1080x1920 units and a margin of 40 leaves
// 1000x1840.
TEST_F(UiFixture, UiFormTheSafeAreaKeepsCornersOffTheEdges)
{
    canvas->SetSafeMargin(40);
    auto& safe = Add("safe", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    safe.SetInSafeArea(true);
    ExpectRect(safe.GetCanvasRect(), {40, 40, 1000, 1840}, "the canvas less the margin");
    ExpectRect(canvas->GetSafeRect(), {40, 40, 1000, 1840}, "as the canvas says");
    auto& corner =
        Add("corner", {1, 1}, {1, 1}, {-50, -50}, {100, 100}, {0.5f, 0.5f}, &safe.GetSceneObject());
    // The child's anchor is the corner of the inset rect, (1040, 1880), not of the canvas: less 50
    // is (990, 1830), and half of 100 less again is (940, 1780).
    ExpectRect(corner.GetCanvasRect(), {940, 1780, 100, 100}, "pinned to the safe top-right");
    // A scaled parent does not scale the margin: it stays in canvas units.
    safe.SetInSafeArea(false);
    safe.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    auto& inner = Add("inner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &safe.GetSceneObject());
    inner.SetInSafeArea(true);
    // The parent is now 540x960 about the canvas centre, from (270, 480). Taking 40 off its sides
    // gives (310, 520) and 460x880; a margin scaled with the parent would have taken off 20.
    ExpectRect(inner.GetCanvasRect(), {310, 520, 460, 880}, "40 canvas units from the scaled parent's edges");
}

TEST_F(UiFixture, UiGridHasAShapePerFormAndShrinksWhatDoesNotFit)
{
    auto& panel = Add("panel", {0, 0}, {0, 0}, {0, 0}, {500, 300}, {0, 0});
    auto& grid = panel.GetSceneObject().AddComponent<engine::GridLayoutGroup>();
    engine::GridSettings upright;
    upright.columns = 2;
    upright.cellSize = {100, 100};
    upright.spacing = {20, 20};
    upright.shrinkToFit = true;
    grid.SetSettings(UiForm::Portrait, upright);
    engine::GridSettings wide = upright;
    wide.columns = 4;
    grid.SetSettings(UiForm::Landscape, wide);
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 6; ++i)
    {
        // The 1x1 placement is a dummy: the grid decides where a cell goes and how large it is.
        cells.push_back(
            &Add("cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, &panel.GetSceneObject()));
    }
    // Upright: 2 columns, 3 rows = 340 tall in a 300-unit panel, so every cell shrinks by 300/340.
    const float fit = 300.0f / 340.0f;
    ExpectRect(cells[0]->GetCanvasRect(), {0, 300 - 100 * fit, 100 * fit, 100 * fit}, "upright, shrunk");
    // Gaps shrink along with the cells, so the second column starts at (100 + 20) * fit and the
    // third row ends exactly at 0.
    ExpectRect(cells[5]->GetCanvasRect(), {120 * fit, 0, 100 * fit, 100 * fit},
               "the last cell reaches the bottom");
    engine::Display::Of(world()).SetSize(960, 540);
    // On its side: 4 columns, 2 rows = 220 tall, 460 wide: it fits as it is.
    ExpectRect(cells[0]->GetCanvasRect(), {0, 200, 100, 100}, "on its side, full size");
    ExpectRect(cells[5]->GetCanvasRect(), {120, 80, 100, 100}, "second row, second column");
}

} // namespace
