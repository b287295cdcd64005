/*
 * Drives widgets the way a player does, with pointer events followed by frames, and checks what
 * they report. A pointer event takes effect on a widget when the next h.Step() runs, so tests step
 * between down, move and up. Hit testing comes first, then buttons, the order of canvases,
 * toggles, sliders and the on-screen joystick. Listeners are connected by address through a shared
 * recorder, so they are disconnected before the recorder goes. Pointer positions are in pixels
 * while layouts are in canvas units, two units to a pixel.
 */
#include "UiFixture.h"

#include "engine/testing/CaseName.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"

#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::Vector2;
using uitest::UiFixture;

// Records what widgets announce, in order, so a test can check both the values and that there was
// no extra notice.
struct Clicks
{
    int count = 0;
    std::vector<bool> toggles;
    std::vector<float> values;
    void Click() { ++count; }
    void Toggled(bool on) { toggles.push_back(on); }
    void Slid(float v) { values.push_back(v); }
};

// A full-screen backdrop with a 200×100 button in the middle (pixels 220..320 × 455..505) and
// a label on the button.
class UiButtons : public UiFixture
{
protected:
    UiButtons()
    {
        backdrop =
            &Add("backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject().AddComponent<engine::Image>();
        auto& rect = Add("button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        buttonImage = &rect.GetSceneObject().AddComponent<engine::Image>();
        button = &rect.GetSceneObject().AddComponent<engine::Button>();
        Add("label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &rect.GetSceneObject())
            .GetSceneObject()
            .AddComponent<engine::TextLabel>()
            .SetText("Play");
        button->Clicked.Connect<&Clicks::Click>(&clicks);
    }
    // Runs before the members and the base fixture's world are destroyed, so both the button and
    // the recorder still exist here. A test may hide the button but must not destroy it.
    ~UiButtons() override { button->Clicked.Disconnect<&Clicks::Click>(&clicks); }

    Clicks clicks;
    engine::Image* backdrop = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Button* button = nullptr;
    // The button's centre, and a point where just the backdrop lies.
    const Vector2 kOnButton{270, 480};
    const Vector2 kOffButton{100, 100};
};

// A hit names two things: the topmost element that takes pointers, and the widget that will react,
// which is null over a plain image. The label is drawn above the button but lets the pointer
// through to it.
TEST_F(UiButtons, UiHitTestFindsTheTopmostTargetAndItsButton)
{
    const engine::UiHit onLabel = ui().Raycast(kOnButton);
    ASSERT_NE(onLabel.element, nullptr);
    EXPECT_EQ(onLabel.element->GetSceneObject().GetName(), "button") << "the label is not a pointer target";
    EXPECT_EQ(onLabel.selectable, button);
    const engine::UiHit onBackdrop = ui().Raycast(kOffButton);
    EXPECT_EQ(onBackdrop.element->GetSceneObject().GetName(), "backdrop");
    EXPECT_EQ(onBackdrop.selectable, nullptr);

    // With the backdrop out of the way nothing is left at that point, and IsOverUi, which the
    // input system answers, must agree with the raycast.
    backdrop->SetRaycastTarget(false);
    EXPECT_EQ(ui().Raycast(kOffButton).element, nullptr);
    EXPECT_FALSE(input().IsOverUi(kOffButton));
    EXPECT_TRUE(input().IsOverUi(kOnButton));
}

// Where the finger goes down and where it lifts, with the number of clicks that must follow.
struct PressCase
{
    const char* name;
    Vector2 down;
    Vector2 up;
    bool interactable;
    int clicks;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiButtonPress : public UiButtons, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(UiButtonPress, ClickNeedsDownAndUpOverAnInteractableButton)
{
    const PressCase& c = GetParam();
    button->SetInteractable(c.interactable);
    std::vector<bool> startedOverUi;
    // Notes, at the moment a finger lands, whether it landed on UI. It is connected before the
    // first PointerDown so that it misses nothing, and disconnected before it goes out of scope.
    struct Watch
    {
        std::vector<bool>* out;
        void Down(const engine::Finger& f) { out->push_back(f.startedOverUi); }
    } watch{&startedOverUi};
    input().FingerDown.Connect<&Watch::Down>(&watch);
    input().PointerDown(1, c.down);
    h.Step();
    // The finger slides in a frame of its own, so the button sees it leave or arrive before the
    // lift.
    input().PointerMove(1, c.up);
    h.Step();
    input().PointerUp(1, c.up);
    h.Step();
    input().FingerDown.Disconnect<&Watch::Down>(&watch);
    EXPECT_EQ(clicks.count, c.clicks) << c.name;
    // One entry, and true: a press makes a single FingerDown, and even a locked button or the bare
    // backdrop counts as UI.
    EXPECT_EQ(startedOverUi, std::vector<bool>{true}) << "the backdrop and the button are both UI";
    EXPECT_FALSE(button->IsHeld());
}

// The first row moves 5 pixels between down and up but stays inside 220..320 by 455..505, so it is
// still a click. In the third the backdrop took the press, and lifting over the button is not
// enough.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiButtonPress,
    ::testing::Values(PressCase{"click", {270, 480}, {275, 485}, true, 1},
                      PressCase{"slide off before lifting", {270, 480}, {100, 100}, true, 0},
                      PressCase{"slide on from elsewhere", {100, 100}, {270, 480}, true, 0},
                      PressCase{"not interactable", {270, 480}, {270, 480}, false, 0}),
    engine::testing::CaseName{});

// Held and pressed differ: held means the finger that went down on the button has not lifted,
// pressed also needs that finger to be over it now. Sliding off ends the pressed look but not the
// hold.
TEST_F(UiButtons, UiButtonShowsPressedOnlyWhileTheFingerIsOnIt)
{
    input().PointerDown(1, kOnButton);
    h.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetTint(), button->GetColors().pressed);
    input().PointerMove(1, kOffButton);
    h.Step();
    EXPECT_TRUE(button->IsHeld());
    EXPECT_FALSE(button->IsPressed());
    input().PointerDown(2, kOnButton); // a second finger cannot take a held button
    h.Step();
    input().PointerUp(2, kOnButton);
    h.Step();
    EXPECT_EQ(clicks.count, 0);
    // Finger 1 is still down, away from the button, and keeps its hold through the second finger's
    // whole tap.
    EXPECT_EQ(button->GetHeldBy(), 1);
}

TEST_F(UiButtons, UiButtonHiddenMidPressDoesNotClick)
{
    input().PointerDown(1, kOnButton);
    h.Step();
    button->GetSceneObject().SetActive(false);
    // No frame runs before this check: hiding the button drops the hold at once.
    EXPECT_FALSE(button->IsHeld());
    // The button is back before the finger lifts over it, so the lost hold is what prevents the
    // click.
    button->GetSceneObject().SetActive(true);
    input().PointerUp(1, kOnButton);
    h.Step();
    EXPECT_EQ(clicks.count, 0);

    input().PointerDown(1, kOnButton);
    h.Step();
    input().CancelAll(); // the window lost focus
    h.Step();
    EXPECT_EQ(clicks.count, 0) << "a cancelled touch never clicks";
    // A click from code needs no finger and reaches the same listeners.
    EXPECT_TRUE(button->Click()) << "code can still click it";
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(UiButtons, UiCanvasOrderDecidesWhoTakesThePointer)
{
    // A second canvas at the top level, covered by an image with no widget on it.
    engine::SceneObject& overlayObject = h.GetScene().CreateObject("Overlay");
    auto& overlay = overlayObject.AddComponent<engine::Canvas>();
    engine::SceneObject& shade = h.GetScene().CreateObject("shade", &overlayObject.GetTransform());
    shade.AddComponent<engine::RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade.AddComponent<engine::Image>();
    overlay.SetSortingOrder(5);
    Tap(kOnButton);
    EXPECT_EQ(clicks.count, 0) << "the overlay on top swallows the tap";
    // The shade is still on top but no longer takes pointers, so the tap falls through to the
    // button.
    overlay.SetBlocksPointers(false);
    Tap(kOnButton);
    EXPECT_EQ(clicks.count, 1);
    overlay.SetBlocksPointers(true);
    overlay.SetSortingOrder(-1);
    Tap(kOnButton);
    EXPECT_EQ(clicks.count, 2) << "an overlay below lets the button win";
    ASSERT_EQ(ui().GetCanvases().size(), 2u);
    // The list runs from the lowest sorting order up, so the overlay at -1 comes first.
    EXPECT_EQ(ui().GetCanvases().front(), &overlay);
}

TEST_F(UiFixture, UiToggleFlipsOnClickAndShowsItsCheckmark)
{
    auto& rect = Add("toggle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& toggle = rect.GetSceneObject().AddComponent<engine::Toggle>();
    auto& mark =
        Add("mark", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &rect.GetSceneObject()).GetSceneObject();
    // From here the toggle switches this object on and off along with its value.
    toggle.SetCheckmark(&mark);
    Clicks log;
    toggle.ValueChanged.Connect<&Clicks::Toggled>(&log);
    Tap({270, 480});
    // A new toggle is on, so the first tap turns it off.
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark.IsActiveSelf());
    Tap({270, 480});
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetIsOn(false); // unchanged: no notice
    // Two taps, two notices. The silent setter adds none, and by then the value is already false,
    // so SetIsOn has nothing to announce.
    EXPECT_EQ(log.toggles, (std::vector<bool>{false, true}));
    // The second tap had shown the mark again, so the silent setter must have hidden it: it skips
    // the notice but not the display.
    EXPECT_FALSE(mark.IsActiveSelf());
    // The recorder is a local and goes before the toggle does, so the link has to be cut first.
    toggle.ValueChanged.Disconnect<&Clicks::Toggled>(&log);
}

// A range, the whole-number switch, the value set and the value that must be read back.
struct SliderCase
{
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

void PrintTo(const SliderCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiSliderValues : public UiFixture, public ::testing::WithParamInterface<SliderCase>
{
};

TEST_P(UiSliderValues, ValueIsClampedToTheRange)
{
    const SliderCase& c = GetParam();
    auto& slider = Add("slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40})
                       .GetSceneObject()
                       .AddComponent<engine::Slider>();
    // The range and rounding are set before the value, so SetValue applies both.
    slider.SetRange(c.min, c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.GetValue(), c.expected) << c.name;
}

// A range given backwards works as if its ends were swapped: 10 to 2 caps 11 at 10. In whole
// numbers 2.6 becomes 3, and 4.4 becomes 4, inside 0.5..4.5.
INSTANTIATE_TEST_SUITE_P(Ui, UiSliderValues,
                         ::testing::Values(SliderCase{"inside", 0, 1, false, 0.4167f, 0.4167f},
                                           SliderCase{"above", 0, 1, false, 1.5f, 1.0f},
                                           SliderCase{"below", 0, 1, false, -3.0f, 0.0f},
                                           SliderCase{"backwards range", 10, 2, false, 11.0f, 10.0f},
                                           SliderCase{"whole numbers round", 0, 5, true, 2.6f, 3.0f},
                                           SliderCase{"whole numbers stay in range", 0.5f, 4.5f, true, 4.4f,
                                                      4.0f}),
                         engine::testing::CaseName{});

TEST_F(UiFixture, UiSliderFollowsTheFingerAndStretchesItsFill)
{
    // 400×40 canvas units in the middle: pixels 170..370 along x.
    auto& rect = Add("slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& slider = rect.GetSceneObject().AddComponent<engine::Slider>();
    auto& fill = Add("fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &rect.GetSceneObject());
    slider.SetFillRect(&fill);
    slider.SetRange(0, 10);
    Clicks log;
    slider.ValueChanged.Connect<&Clicks::Slid>(&log);
    input().PointerDown(1, {220, 480}); // a quarter along
    h.Step();
    // (220 - 170) / 200 = 0.25 of the way along, and 0.25 of the range 0..10 is 2.5. The fill
    // shows the same fraction as its right anchor.
    EXPECT_FLOAT_EQ(slider.GetValue(), 2.5f);
    EXPECT_FLOAT_EQ(fill.GetAnchorMax().x, 0.25f);
    input().PointerMove(1, {500, 480}); // dragged past the end
    h.Step();
    // The finger is outside the slider at 500 but still drags it, and the value stops at the end
    // of the range.
    EXPECT_FLOAT_EQ(slider.GetValue(), 10.0f);
    input().PointerUp(1, {500, 480});
    h.Step();
    // Lifting the finger leaves the value alone and so adds no notice.
    EXPECT_EQ(log.values, (std::vector<float>{2.5f, 10.0f}));
    slider.SetValueWithoutNotify(5.0f);
    // The silent setter still moves the fill, 5 of 10 being half, while the log stays at two
    // entries.
    EXPECT_FLOAT_EQ(fill.GetAnchorMax().x, 0.5f);
    EXPECT_EQ(log.values.size(), 2u);
    slider.ValueChanged.Disconnect<&Clicks::Slid>(&log);
}

TEST_F(UiFixture, UiVirtualJoystickSteersTheMovementAxes)
{
    // 400×400 units at the bottom-left (pixels 0..200); radius 100 units = 50 pixels.
    auto& rect = Add("joystick", {0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0});
    auto& stick = rect.GetSceneObject().AddComponent<engine::VirtualJoystick>();
    auto& knob =
        Add("knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}, {0.5f, 0.5f}, &rect.GetSceneObject());
    stick.SetKnob(&knob);
    stick.SetRadius(100);

    input().PointerDown(4, {100, 100}); // the centre
    input().PointerMove(4, {125, 100}); // half a radius right
    h.Step();
    // 25 pixels of a 50-pixel radius is a push of 0.5. The first 0.1 counts as no push and the
    // rest is stretched to 0..1 again, giving 0.4 / 0.9, about 0.444.
    EXPECT_NEAR(input().GetAxis(engine::InputSystem::kHorizontal), (0.5f - 0.1f) / 0.9f, 1e-5f);
    // The knob follows the raw push, not the adjusted axis: 25 pixels are 50 units.
    EXPECT_EQ(knob.GetAnchoredPosition(), (Vector2{50, 0}));
    input().PointerMove(4, {100, 300}); // far up
    h.Step();
    // The finger is 200 pixels from the centre, four times the radius and outside the joystick's
    // rect, yet it keeps steering and the push is capped at 1.
    EXPECT_NEAR(input().GetAxis(engine::InputSystem::kVertical), 1.0f, 1e-5f);
    EXPECT_EQ(knob.GetAnchoredPosition(), (Vector2{0, 100})) << "the knob stops at the radius";
    EXPECT_TRUE(input().FindFinger(4)->startedOverUi);
    input().PointerUp(4, {100, 300});
    h.Step();
    // Lifting the finger zeroes the axes and brings the knob back to the centre.
    EXPECT_EQ(input().GetMoveAxes(), (Vector2{0, 0}));
    EXPECT_EQ(knob.GetAnchoredPosition(), (Vector2{0, 0}));

    stick.SetMode(engine::JoystickMode::Floating);
    input().PointerDown(4, {40, 40}); // the centre jumps here
    // 25 pixels below where the finger landed is half a radius down. Measured from the rect's
    // centre at (100, 100) the push would also lean left and be far longer.
    input().PointerMove(4, {40, 15});
    h.Step();
    EXPECT_NEAR(input().GetAxis(engine::InputSystem::kVertical), -(0.5f - 0.1f) / 0.9f, 1e-5f);
    // The finger is never lifted here, so the axes must fall back to zero because the stick is
    // hidden.
    rect.GetSceneObject().SetActive(false); // hiding the HUD lets go of the stick
    h.Step();
    EXPECT_EQ(input().GetMoveAxes(), (Vector2{0, 0}));
}

} // namespace
