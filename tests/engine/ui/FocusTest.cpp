// Keyboard and pad focus over a screen's widgets: where the arrows lead, what Enter presses
// (through a finger made after the frame), what left and right change, and when the ring shows.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusPresser.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace
{

using engine::Key;
using engine::Vector2;
using uitest::UiFixture;

struct Counter
{
    int clicks = 0;
    void Click() { ++clicks; }
};

// A screen laid out like a menu: a row of three cards, a wide play button under them, and a
// volume slider and a switch under that; plus a button outside the screen.
//
//     [left] [middle] [right]
//          [    play    ]
//     [slider]    [switch]
class UiFocus : public UiFixture
{
protected:
    UiFocus()
    {
        screen = &Add("screen", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject();
        left = &AddButton("left", {-330, 300}, {300, 300});
        middle = &AddButton("middle", {0, 300}, {300, 300});
        right = &AddButton("right", {330, 300}, {300, 300});
        play = &AddButton("play", {0, -50}, {640, 200});
        auto& sliderRect =
            Add("slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -350}, {400, 40}, {0.5f, 0.5f}, screen);
        slider = &sliderRect.GetSceneObject().AddComponent<engine::Slider>();
        auto& switchRect =
            Add("switch", {0.5f, 0.5f}, {0.5f, 0.5f}, {250, -350}, {170, 90}, {0.5f, 0.5f}, screen);
        toggle = &switchRect.GetSceneObject().AddComponent<engine::Toggle>();
        outside = &Add("outside", {0, 0}, {0, 0}, {100, 100}, {100, 100})
                       .GetSceneObject()
                       .AddComponent<engine::Button>();
        play->Clicked.Connect<&Counter::Click>(&playClicks);
        middle->Clicked.Connect<&Counter::Click>(&middleClicks);
        nav().SetScope(screen, play);
        h.Step();
    }
    ~UiFocus() override
    {
        play->Clicked.Disconnect<&Counter::Click>(&playClicks);
        middle->Clicked.Disconnect<&Counter::Click>(&middleClicks);
    }

    engine::Button& AddButton(const std::string& name, Vector2 at, Vector2 size)
    {
        auto& rect = Add(name, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size, {0.5f, 0.5f}, screen);
        rect.GetSceneObject().AddComponent<engine::Image>();
        return rect.GetSceneObject().AddComponent<engine::Button>();
    }
    engine::FocusNavigator& nav() { return engine::FocusNavigator::Of(world()); }
    engine::Selectable& Named(const std::string& name)
    {
        for (engine::Selectable* s :
             std::vector<engine::Selectable*>{left, middle, right, play, slider, toggle})
        {
            if (s->GetSceneObject().GetName() == name)
            {
                return *s;
            }
        }
        ADD_FAILURE() << "no widget " << name;
        return *play;
    }
    // A key pressed and let go between two frames, then frames with the presser after each.
    void PressKey(Key key, int frames = 3)
    {
        input().KeyDown(key);
        input().KeyUp(key);
        for (int i = 0; i < frames; ++i)
        {
            h.Step();
            presser.AfterFrame(world());
        }
    }

    engine::SceneObject* screen = nullptr;
    engine::Button* left = nullptr;
    engine::Button* middle = nullptr;
    engine::Button* right = nullptr;
    engine::Button* play = nullptr;
    engine::Slider* slider = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Button* outside = nullptr;
    engine::FocusPresser presser;
    Counter playClicks;
    Counter middleClicks;
};

TEST_F(UiFocus, TheFocusStartsOnThePreferredWidget)
{
    EXPECT_EQ(nav().GetFocused(), play);
}

struct MoveCase
{
    const char* from;
    Key key;
    const char* to;
};

// The widget ahead, the one in line first: up from the wide play button is the middle card,
// right from a card the next card (not the nearer play button below), down from a side card is
// play, down from play the slider (nearer its middle than the switch), and there is nothing left
// of the left card.
TEST_F(UiFocus, ArrowsMoveToTheNearestWidgetThatWayInLineFirst)
{
    const std::vector<MoveCase> cases = {
        {"play", Key::Up, "middle"},     {"middle", Key::Left, "left"},  {"left", Key::Left, "left"},
        {"left", Key::Right, "middle"},  {"left", Key::Down, "play"},    {"right", Key::Down, "play"},
        {"play", Key::Down, "slider"},   {"slider", Key::Up, "play"},    {"right", Key::Up, "right"},
        {"middle", Key::Right, "right"}, {"play", Key::PadUp, "middle"}, {"middle", Key::S, "play"},
    };
    for (const MoveCase& c : cases)
    {
        ASSERT_TRUE(nav().Focus(Named(c.from))) << c.from;
        PressKey(c.key, 1);
        ASSERT_NE(nav().GetFocused(), nullptr);
        EXPECT_EQ(nav().GetFocused()->GetSceneObject().GetName(), c.to)
            << c.from << " then key " << static_cast<int>(c.key);
    }
}

TEST_F(UiFocus, HiddenLockedAndOutsideWidgetsAreSkipped)
{
    middle->GetSceneObject().SetActive(false);
    right->SetInteractable(false);
    nav().Focus(*left);
    PressKey(Key::Right, 1);
    EXPECT_EQ(nav().GetFocused(), play) << "past the hidden and the locked card, to what is left that way";
    EXPECT_FALSE(nav().Focus(*outside)) << "a widget outside the screen is not reachable";
    nav().Focus(*play);
    middle->GetSceneObject().SetActive(true);
    play->GetSceneObject().SetActive(false);
    h.Step();
    ASSERT_NE(nav().GetFocused(), nullptr);
    EXPECT_EQ(nav().GetFocused()->GetSceneObject().GetName(), "left")
        << "a focus whose widget goes moves to the first one";
}

// Enter asks; the presser makes the press like a finger after the frame: down, then up over
// the widget, which clicks it once. Space and the pad's A do the same.
TEST_F(UiFocus, EnterPressesTheFocusedWidgetLikeAFinger)
{
    PressKey(Key::Enter);
    EXPECT_EQ(playClicks.clicks, 1);
    EXPECT_FALSE(input().WasKeyPressed(Key::Enter));
    nav().Focus(*middle);
    PressKey(Key::Space);
    PressKey(Key::PadA);
    EXPECT_EQ(middleClicks.clicks, 2);
    EXPECT_EQ(playClicks.clicks, 1) << "only the focused widget is pressed";
    EXPECT_EQ(input().LastDevice(), engine::InputDevice::Gamepad)
        << "the finger the keys press with is the keys'";
}

TEST_F(UiFocus, LeftAndRightChangeSlidersAndSwitches)
{
    nav().Focus(*slider);
    PressKey(Key::Right, 1);
    PressKey(Key::Right, 1);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.2f);
    PressKey(Key::Left, 1);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1f);
    EXPECT_EQ(nav().GetFocused(), slider) << "left and right stay on the slider";
    PressKey(Key::Enter);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1f) << "Enter does not press a slider to its middle";
    nav().Focus(*toggle);
    PressKey(Key::Left, 1);
    EXPECT_FALSE(toggle->IsOn());
    PressKey(Key::Right, 1);
    EXPECT_TRUE(toggle->IsOn());
    PressKey(Key::Enter);
    EXPECT_FALSE(toggle->IsOn()) << "Enter flips a switch as a click does";
}

// Without a scope the keys are not taken: the battle steers with them.
TEST_F(UiFocus, WithoutAScreenTheKeysAreLeftAlone)
{
    nav().SetScope(nullptr);
    input().KeyDown(Key::Space);
    input().KeyDown(Key::Up);
    h.Step();
    EXPECT_TRUE(input().WasKeyPressed(Key::Space));
    EXPECT_TRUE(input().WasKeyPressed(Key::Up));
    EXPECT_EQ(nav().GetFocused(), nullptr);
}

TEST_F(UiFocus, EachScreenKeepsItsFocusForItsReturn)
{
    nav().Focus(*right);
    engine::SceneObject& popup = Add("popup", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject();
    nav().SetScope(&popup);
    EXPECT_EQ(nav().GetFocused(), nullptr) << "a screen with nothing to focus";
    nav().SetScope(screen, play);
    EXPECT_EQ(nav().GetFocused(), right) << "back where it was, not on the preferred widget";
}

TEST_F(UiFocus, TheRingShowsForKeysAndHidesWhileTheMouseIsUsed)
{
    EXPECT_TRUE(nav().IsRingShown()) << "a desktop player has a keyboard";
    input().PointerDown(engine::InputSystem::kMousePointerId, {10, 10});
    input().PointerUp(engine::InputSystem::kMousePointerId, {10, 10});
    h.Step();
    EXPECT_FALSE(nav().IsRingShown());
    std::vector<engine::UiDrawItem> items;
    ui().BuildDrawList(items);
    EXPECT_TRUE(items.empty() || items.back().kind != engine::UiDrawKind::FocusRing);
    PressKey(Key::Down, 1);
    EXPECT_TRUE(nav().IsRingShown()) << "the first key brings it back";
    ui().BuildDrawList(items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().kind, engine::UiDrawKind::FocusRing);
    EXPECT_EQ(items.back().selectable, nav().GetFocused());
}

TEST_F(UiFocus, ThePadStickMovesOncePerPush)
{
    input().SetGamepadStick({0, 1});
    h.Step();
    EXPECT_EQ(nav().GetFocused(), middle);
    h.Step();
    h.Step();
    EXPECT_EQ(nav().GetFocused(), middle) << "held, it moved once";
    input().SetGamepadStick({0, 0});
    h.Step();
    input().SetGamepadStick({-1, 0});
    h.Step();
    EXPECT_EQ(nav().GetFocused(), left);
}

} // namespace
