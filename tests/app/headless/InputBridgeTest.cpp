/*
 * Feeds made-up window, mouse and gamepad events to the input bridge and checks what the game
 * would then read from the engine's input system. An event goes through the fixture's Feed into
 * the bridge, and the tests call harness.Step() before they look at axes, keys or fingers. Touches
 * are also counted through the FingerDown and FingerTap signals, which lets a test prove that none
 * happened. The last test needs no world, as it only looks up names used in scripts.
 */
#include "app/headless/InputBridge.h"

#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace
{

using engine::InputDevice;
using engine::PlatformEvent;
using engine::PlatformEventType;
using engine::PlatformKey;

PlatformEvent Key(PlatformEventType type, PlatformKey key)
{
    PlatformEvent e;
    e.type = type;
    e.key = key;
    return e;
}

PlatformEvent Pad(PlatformEventType type, engine::PadButton button)
{
    PlatformEvent e;
    e.type = type;
    e.padButton = button;
    return e;
}

// x and y are window coordinates with y counted from the top. Button 1 is the one that acts as the
// finger; a test for another button overwrites it.
PlatformEvent Mouse(PlatformEventType type, float x, float y)
{
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = 1;
    return e;
}

// GoogleTest builds a new fixture for each test, so held keys, fingers and counters do not carry
// over from one test to the next.
class InputBridgeFixture : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared: the harness owns the world, `input`
    // refers to that world's system, and the bridge is given `input`. Reordering the declarations
    // would use the harness before it exists.
    InputBridgeFixture() : input(engine::InputSystem::Of(harness.GetWorld())), bridge(input)
    {
        input.FingerTap.Connect<&InputBridgeFixture::OnTap>(this);
        input.FingerDown.Connect<&InputBridgeFixture::OnDown>(this);
    }
    // Runs while the harness is still alive, so the signals are left without a pointer to a
    // fixture that is going away.
    ~InputBridgeFixture() override
    {
        input.FingerTap.Disconnect<&InputBridgeFixture::OnTap>(this);
        input.FingerDown.Disconnect<&InputBridgeFixture::OnDown>(this);
    }
    void OnTap(const engine::Finger&) { ++taps; }
    void OnDown(const engine::Finger& f)
    {
        ++downs;
        lastDown = f.startScreenPosition;
    }
    // 960 is the window height, from which the bridge turns y around.
    void Feed(const PlatformEvent& e) { bridge.Feed(e, 960); }

    engine::testing::Harness harness;
    engine::InputSystem& input;
    app::InputBridge bridge;
    int taps = 0;
    int downs = 0;
    engine::Vector2 lastDown;
};

TEST_F(InputBridgeFixture, KeysSteerAndRepeatsAreIgnored)
{
    // One letter and one arrow key, so both sets are shown to steer. Together they give 1 on each
    // axis: the diagonal is not scaled to length 1.
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::D));
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::Up));
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetMoveAxes().x, 1.0f);
    EXPECT_FLOAT_EQ(input.GetMoveAxes().y, 1.0f);
    Feed(Key(PlatformEventType::KeyUp, PlatformKey::D));
    // No real press of Escape came before, so if the repeat were let through it would show up as
    // one. The same event without the flag counts further down.
    PlatformEvent repeat = Key(PlatformEventType::KeyDown, PlatformKey::Escape);
    repeat.repeat = true;
    Feed(repeat);
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetMoveAxes().x, 0.0f);
    EXPECT_FALSE(input.WasKeyPressed(engine::Key::Escape));
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::Escape));
    harness.Step();
    EXPECT_TRUE(input.WasKeyPressed(engine::Key::Escape));
}

TEST_F(InputBridgeFixture, MouseIsTheFingerWithYCountedFromTheBottom)
{
    // 900 from the top of a window 960 high is 960 - 900 = 60 from the bottom.
    Feed(Mouse(PlatformEventType::PointerDown, 100, 900));
    harness.Step();
    ASSERT_EQ(input.GetFingers().size(), 1u);
    EXPECT_FLOAT_EQ(lastDown.x, 100.0f);
    EXPECT_FLOAT_EQ(lastDown.y, 60.0f);
    EXPECT_EQ(input.LastDevice(), InputDevice::Pointer);
    // Released where it was pressed, which makes it a tap and not a drag.
    Feed(Mouse(PlatformEventType::PointerUp, 100, 900));
    harness.Step();
    EXPECT_TRUE(input.GetFingers().empty());
    EXPECT_EQ(taps, 1);
    // Moves without a button held are not touches; a right click is not the finger.
    Feed(Mouse(PlatformEventType::PointerMove, 10, 10));
    // Fed before the same step as the buttonless move, so the one check at the end covers both.
    PlatformEvent right = Mouse(PlatformEventType::PointerDown, 10, 10);
    right.button = 3;
    Feed(right);
    harness.Step();
    EXPECT_TRUE(input.GetFingers().empty());
}

// Space and A used to tap the middle of the window, which pressed whatever was drawn there.
// Now they are keys like any other: the game decides what they do (drop a bomb, choose).
TEST_F(InputBridgeFixture, SpaceAndPadAAreKeysThatNeverTouchTheScreen)
{
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::Space));
    harness.Step();
    EXPECT_TRUE(input.WasKeyPressed(engine::Key::Space));
    EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard);
    Feed(Key(PlatformEventType::KeyUp, PlatformKey::Space));
    Feed(Pad(PlatformEventType::PadButtonDown, engine::PadButton::A));
    harness.Step();
    EXPECT_TRUE(input.WasKeyPressed(engine::Key::PadA));
    EXPECT_EQ(input.LastDevice(), InputDevice::Gamepad);
    // One step more, so that a touch arriving a frame late would still be counted.
    harness.Step();
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputBridgeFixture, PadButtonsAreKeysOfTheirOwn)
{
    struct Case
    {
        engine::PadButton button;
        engine::Key key;
    };
    // Each button is released and stepped before the next, so a press can only come from the
    // button under test.
    for (const Case c : {Case{engine::PadButton::B, engine::Key::PadB},
                         Case{engine::PadButton::Start, engine::Key::PadStart},
                         Case{engine::PadButton::DPadUp, engine::Key::PadUp},
                         Case{engine::PadButton::DPadLeft, engine::Key::PadLeft}})
    {
        Feed(Pad(PlatformEventType::PadButtonDown, c.button));
        harness.Step();
        EXPECT_TRUE(input.WasKeyPressed(c.key)) << static_cast<int>(c.key);
        EXPECT_FALSE(input.WasKeyPressed(engine::Key::Escape)) << "B and Start are not Esc any more";
        Feed(Pad(PlatformEventType::PadButtonUp, c.button));
        harness.Step();
    }
    // The d-pad still steers.
    Feed(Pad(PlatformEventType::PadButtonDown, engine::PadButton::DPadRight));
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetMoveAxes().x, 1.0f);
}

TEST_F(InputBridgeFixture, PadStickCountsUpAsPositiveAndFocusLossLetsGo)
{
    // The platform reports a stick pushed forward as -1 while the game counts up as positive, so
    // the sign has to be turned.
    PlatformEvent axis;
    axis.type = PlatformEventType::PadAxisMoved;
    axis.padAxis = engine::PadAxis::LeftY;
    axis.value = -1.0f; // pushed forward
    Feed(axis);
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetMoveAxes().y, 1.0f);
    EXPECT_EQ(input.LastDevice(), InputDevice::Gamepad);
    Feed(Mouse(PlatformEventType::PointerDown, 100, 100));
    harness.Step();
    ASSERT_EQ(input.GetFingers().size(), 1u);
    // No PointerUp is sent: losing the focus alone must end the touch, and without a tap, or
    // switching windows could press a button.
    PlatformEvent lost;
    lost.type = PlatformEventType::FocusLost;
    Feed(lost);
    harness.Step();
    EXPECT_TRUE(input.GetFingers().empty());
    EXPECT_EQ(taps, 0) << "a cancelled touch is no tap";
}

// The cannon's crosshair: I/J/K/L and the right stick feed the aim axes, never the movement.
TEST_F(InputBridgeFixture, IJKLAndTheRightStickAimWithoutSteering)
{
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::I));
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::L));
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetAimAxes().x, 1.0f);
    EXPECT_FLOAT_EQ(input.GetAimAxes().y, 1.0f);
    EXPECT_FLOAT_EQ(input.GetMoveAxes().Length(), 0.0f);
    Feed(Key(PlatformEventType::KeyUp, PlatformKey::I));
    Feed(Key(PlatformEventType::KeyUp, PlatformKey::L));
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::J));
    Feed(Key(PlatformEventType::KeyDown, PlatformKey::K));
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetAimAxes().x, -1.0f);
    EXPECT_FLOAT_EQ(input.GetAimAxes().y, -1.0f);
    Feed(Key(PlatformEventType::KeyUp, PlatformKey::J));
    Feed(Key(PlatformEventType::KeyUp, PlatformKey::K));

    // All keys are up by now, so the aim read next comes from the stick alone.
    PlatformEvent axis;
    axis.type = PlatformEventType::PadAxisMoved;
    axis.padAxis = engine::PadAxis::RightY;
    axis.value = -1.0f; // pushed forward
    Feed(axis);
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetAimAxes().y, 1.0f);
    EXPECT_FLOAT_EQ(input.GetMoveAxes().Length(), 0.0f) << "the right stick does not steer";
    // The stick is never reported back at its centre, so the last value would stay if removal did
    // not clear it.
    PlatformEvent removed;
    removed.type = PlatformEventType::PadRemoved;
    Feed(removed);
    harness.Step();
    EXPECT_FLOAT_EQ(input.GetAimAxes().Length(), 0.0f) << "a pad taken away lets go of the aim";
}

// "Return" and "Enter" are two names for one key. An unknown name, such as the short form "Esc",
// gives an empty optional and not a default key. For the pad, "Up" means the d-pad.
TEST(AppInputBridgeNames, ScriptNamesMapToTheWindowsKeysAndButtons)
{
    EXPECT_EQ(app::InputBridge::KeyNamed("Return"), PlatformKey::Enter);
    EXPECT_EQ(app::InputBridge::KeyNamed("Enter"), PlatformKey::Enter);
    EXPECT_EQ(app::InputBridge::KeyNamed("F11"), PlatformKey::F11);
    EXPECT_EQ(app::InputBridge::KeyNamed("Escape"), PlatformKey::Escape);
    EXPECT_FALSE(app::InputBridge::KeyNamed("Esc").has_value());
    EXPECT_EQ(app::InputBridge::PadButtonNamed("Start"), engine::PadButton::Start);
    EXPECT_EQ(app::InputBridge::PadButtonNamed("Up"), engine::PadButton::DPadUp);
    EXPECT_FALSE(app::InputBridge::PadButtonNamed("Select").has_value());
}

} // namespace
