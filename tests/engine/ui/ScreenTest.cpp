/*
 * Checks how screens replace one another and what the UI hands over for drawing. The history tests
 * drive a ScreenNavigator through shows and backs, then compare the current screen, the number
 * remembered and what GoBack returned. A separate case destroys a remembered screen before going
 * back. The draw test builds a small tree with an image, a pressed button and a label, runs a
 * frame so the press takes hold, and reads the resulting list from back to front.
 */
#include "UiFixture.h"

#include "engine/testing/CaseName.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenNavigator.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"

#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::UiScreen;
using uitest::UiFixture;

// Steps: "show X" (kept in history), "swap X" (not kept), "back" (expects the result in `backs`).
struct HistoryCase
{
    const char* name;
    std::vector<std::string> steps;
    std::string current;
    // How many screens are still remembered after the last step.
    std::size_t history;
    std::vector<bool> backs; // result of each "back", in order
};

void PrintTo(const HistoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiScreenHistory : public UiFixture, public ::testing::WithParamInterface<HistoryCase>
{
};

// The second argument of Show concerns the screen being left: true remembers it for GoBack, false
// drops it. With nothing current yet there is nothing to remember, so the first show leaves the
// history empty.
TEST_P(UiScreenHistory, BackReturnsToTheRememberedScreen)
{
    const HistoryCase& c = GetParam();
    std::vector<UiScreen*> screens;
    for (const char* name : {"menu", "settings", "shop", "hud"})
    {
        screens.push_back(
            &Add(name, {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject().AddComponent<UiScreen>());
    }
    // The result is dereferenced without a check, so the steps in the table may name just the four
    // screens created above.
    auto byName = [&](const std::string& n)
    {
        for (UiScreen* s : screens)
        {
            if (s->GetSceneObject().GetName() == n)
            {
                return s;
            }
        }
        return static_cast<UiScreen*>(nullptr);
    };
    engine::ScreenNavigator nav;
    // The navigator gets the whole set here, so the closing loop also covers screens that no step
    // visits.
    nav.Reset(screens);
    std::vector<bool> backs;
    for (const std::string& step : c.steps)
    {
        if (step == "back")
        {
            backs.push_back(nav.GoBack());
        }
        else if (step.rfind("show ", 0) == 0)
        {
            // "show " and "swap " are both five characters long, so the same substr cuts out the
            // name in either branch. A step that is neither "back" nor "show ..." is taken as a
            // swap.
            nav.Show(*byName(step.substr(5)), true);
        }
        else
        {
            nav.Show(*byName(step.substr(5)), false);
        }
    }
    // Stops the test here on null, since the next line dereferences the current screen.
    ASSERT_NE(nav.GetCurrent(), nullptr) << c.name;
    EXPECT_EQ(nav.GetCurrent()->GetSceneObject().GetName(), c.current) << c.name;
    EXPECT_EQ(nav.GetHistorySize(), c.history) << c.name;
    EXPECT_EQ(backs, c.backs) << c.name;
    for (UiScreen* s : screens)
    {
        EXPECT_EQ(s->IsShown(), s == nav.GetCurrent()) << c.name << ": exactly one screen shows";
    }
}

// In the swap row, going to the shop drops the menu and going to the hud remembers the shop, so
// back finds the shop and the history is empty again. In the last row three changes remember menu,
// settings and shop; two backs use up shop and settings and leave the menu, hence 1.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiScreenHistory,
    ::testing::Values(
        HistoryCase{
            "menu then settings then back", {"show menu", "show settings", "back"}, "menu", 0, {true}},
        HistoryCase{"back does not remember the screen it leaves",
                    {"show menu", "show settings", "back", "back"},
                    "menu",
                    0,
                    {true, false}},
        HistoryCase{"back with an empty history", {"show menu", "back"}, "menu", 0, {false}},
        HistoryCase{
            "showing the current screen again remembers it", {"show menu", "show menu"}, "menu", 1, {}},
        HistoryCase{"a screen shown without history is skipped by back",
                    {"show menu", "swap shop", "show hud", "back"},
                    "shop",
                    0,
                    {true}},
        HistoryCase{"history grows one per change",
                    {"show menu", "show settings", "show shop", "show hud", "back", "back"},
                    "settings",
                    1,
                    {true, true}}),
    engine::testing::CaseName{});

TEST_F(UiFixture, UiScreenHistorySkipsScreensDestroyedMeanwhile)
{
    auto& menu = Add("menu", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject().AddComponent<UiScreen>();
    auto& level = Add("level", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject().AddComponent<UiScreen>();
    auto& result = Add("result", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject().AddComponent<UiScreen>();
    engine::ScreenNavigator nav;
    nav.Show(menu, true);
    nav.Show(level, true);
    nav.Show(result, true);
    // The history now holds menu and, on top of it, level. GoBack must pass over the destroyed
    // entry and still succeed with the menu, in one call.
    world().Destroy(level.GetSceneObject()); // its scene went away
    h.Step();
    EXPECT_TRUE(nav.GoBack());
    EXPECT_EQ(nav.GetCurrent(), &menu);
    EXPECT_FALSE(result.IsShown());
}

TEST_F(UiFixture, UiDrawListIsBackToFrontWithFinalGeometryAndTint)
{
    auto& panel = Add("panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& panelImage = panel.GetSceneObject().AddComponent<engine::Image>();
    panelImage.SetColor({0, 0, 1, 1});
    panelImage.SetImage("panel_round");
    auto& buttonRect =
        Add("button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, &panel.GetSceneObject());
    auto& buttonImage = buttonRect.GetSceneObject().AddComponent<engine::Image>();
    auto& button = buttonRect.GetSceneObject().AddComponent<engine::Button>();
    auto& label = Add("label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &buttonRect.GetSceneObject())
                      .GetSceneObject()
                      .AddComponent<engine::TextLabel>();
    label.SetText("Play");
    label.SetFontSize(48);
    auto& hidden = Add("hidden", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &panel.GetSceneObject());
    hidden.GetSceneObject().AddComponent<engine::Image>();
    Add("inside hidden", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &hidden.GetSceneObject())
        .GetSceneObject()
        .AddComponent<engine::Image>();
    // Switching off the parent must also take out its child, which has an image and is itself
    // still active.
    hidden.GetSceneObject().SetActive(false);

    // Pixel (270, 480) is the window's centre and so the button's. The press reaches the button in
    // the frame that follows, which is why the list is built after Step.
    input().PointerDown(1, {270, 480});
    h.Step();
    ASSERT_TRUE(button.IsPressed());

    std::vector<engine::UiDrawItem> items;
    ui().BuildDrawList(items);
    // Panel image, button image and label text: parents come before their children. The button
    // makes no item of its own but travels with its image as the item's selectable, which supplies
    // the tint.
    ASSERT_EQ(items.size(), 3u) << "the hidden subtree is not drawn";
    EXPECT_EQ(items[0].image, &panelImage);
    EXPECT_EQ(items[0].image->GetImageName(), "panel_round");
    EXPECT_EQ(items[0].screenRect, (engine::Rect{0, 0, 540, 960}));
    EXPECT_EQ(items[1].image, &buttonImage);
    EXPECT_EQ(items[1].selectable, &button);
    EXPECT_EQ(items[1].color, button.GetColors().pressed) << "white image tinted by the pressed state";
    // The button lies two levels below the canvas: canvas, panel, button.
    EXPECT_EQ(items[1].depth, 2);
    EXPECT_EQ(items[2].kind, engine::UiDrawKind::Text);
    EXPECT_EQ(items[2].text->GetText(), "Play");
    // Font sizes are in canvas units: 48 units at 0.5 pixels per unit draw at 24 pixels.
    EXPECT_FLOAT_EQ(items[2].text->GetFontSize() * items[2].pixelsPerUnit, 24.0f);
    // The label stretches over its parent, so it has the button's rect: (440, 910) and 200x100
    // units, halved.
    EXPECT_EQ(items[2].screenRect, (engine::Rect{220, 455, 100, 50}));

    canvasObject->SetActive(false);
    // The vector still holds the three items from before, so this also shows that BuildDrawList
    // replaces the contents instead of adding to them.
    ui().BuildDrawList(items);
    EXPECT_TRUE(items.empty()) << "a disabled canvas draws nothing";
    input().PointerUp(1, {270, 480});
}

} // namespace
