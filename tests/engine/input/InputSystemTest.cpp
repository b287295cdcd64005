/*
 * Drives the input system with injected keys, sticks and pointers and checks what game code reads
 * back. Injected events wait until the harness steps a frame, so the tests inject, step, then
 * look. Axes mix several sources by largest magnitude, while touches pass through pointer layers
 * before they reach the finger signals. LeftHalfLayer stands in for a UI panel, and TouchLog
 * records the signals in the order they arrive.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/PointerLayer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/CaseName.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::Finger;
using engine::InputSystem;
using engine::Key;
using engine::Vector2;
using engine::testing::Harness;

// --- axes --------------------------------------------------------------------------------

struct AxisCase
{
    const char* name;
    std::vector<Key> keys;
    // Raw stick values, before the dead zone is applied.
    Vector2 gamepad;
    Vector2 joystick;
    Vector2 expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputAxisMixing : public ::testing::TestWithParam<AxisCase>
{
};

TEST_P(InputAxisMixing, LargestMagnitudeAfterEachDeadZone)
{
    const AxisCase& c = GetParam();
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    for (Key k : c.keys)
    {
        input.KeyDown(k);
    }
    // The gamepad and joystick are set even when a case leaves them empty; {} is a centred stick
    // and adds nothing.
    input.SetGamepadStick(c.gamepad);
    input.VirtualJoystick().SetValue(c.joystick);
    h.Step();
    EXPECT_NEAR(input.GetAxis(InputSystem::kHorizontal), c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(input.GetAxis(InputSystem::kVertical), c.expected.y, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputAxisMixing,
    ::testing::Values(
        AxisCase{"nothing", {}, {}, {}, {0, 0}}, AxisCase{"W and D", {Key::W, Key::D}, {}, {}, {1, 1}},
        AxisCase{"arrows match letters", {Key::Left, Key::Down}, {}, {}, {-1, -1}},
        AxisCase{"opposite keys cancel", {Key::A, Key::D}, {}, {}, {0, 0}},
        AxisCase{"letter and arrow of one side do not add", {Key::A, Key::Left}, {}, {}, {-1, 0}},
        AxisCase{"stick inside its dead zone", {}, {0.15f, -0.1f}, {}, {0, 0}},
        AxisCase{"stick rescaled past its dead zone", {}, {0.6f, 0}, {}, {0.5f, 0}},
        AxisCase{"full stick reaches 1", {}, {1, 0}, {}, {1, 0}},
        AxisCase{"stick corner capped at unit length", {}, {1, 1}, {}, {0.70710677f, 0.70710677f}},
        AxisCase{"held key beats a weaker stick", {Key::D}, {-0.6f, 0}, {}, {1, 0}},
        AxisCase{"resting stick does not dampen a key", {Key::W}, {0.05f, 0}, {}, {0, 1}},
        AxisCase{"stronger source wins per axis", {}, {0.6f, 0}, {0, -0.55f}, {0.5f, -0.5f}},
        AxisCase{"joystick inside its dead zone", {}, {}, {0.05f, 0.05f}, {0, 0}},
        AxisCase{"out-of-range injected value is clamped", {}, {}, {3, 0}, {1, 0}}),
    engine::testing::CaseName{});

// Both the axis and the key state must hold still until the step, so code running within a frame
// sees one consistent input.
TEST(InputAxes, InjectedInputLandsAtTheStartOfTheNextFrame)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    input.KeyDown(Key::D);
    EXPECT_EQ(input.GetAxis(InputSystem::kHorizontal), 0.0f) << "nothing changes before the frame";
    EXPECT_FALSE(input.IsKeyDown(Key::D));
    h.Step();
    EXPECT_EQ(input.GetAxis(InputSystem::kHorizontal), 1.0f);
    input.KeyUp(Key::D);
    h.Step();
    EXPECT_EQ(input.GetAxis(InputSystem::kHorizontal), 0.0f);
}

TEST(InputAxes, DisabledAndAddedSourcesTakePart)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    // The system takes ownership of the source and hands back a base reference, which is cast to
    // the concrete type so that the test can still move the stick.
    auto& bot =
        static_cast<engine::StickAxisSource&>(input.AddSource(std::make_unique<engine::StickAxisSource>()));
    // Horizontally the key's 1 beats -0.3; vertically the keyboard gives 0, so 0.9 wins. The
    // values arrive unscaled, so this source applies no dead zone here.
    bot.SetValue({-0.3f, 0.9f});
    input.KeyDown(Key::D);
    h.Step();
    EXPECT_EQ(input.GetMoveAxes(), (Vector2{1.0f, 0.9f}));
    // D is still held, but a disabled source drops out of the mix and leaves the added stick
    // alone.
    input.Keyboard().SetEnabled(false);
    h.Step();
    EXPECT_EQ(input.GetMoveAxes(), (Vector2{-0.3f, 0.9f}));
}

TEST(InputAxes, AimAxesComeFromIJKLAndTheRightStickApartFromTheMoveAxes)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    input.KeyDown(Key::L);
    input.KeyDown(Key::I);
    // Pushed against the direction of L, so any leak between the move and aim pairs would show in
    // one of them.
    input.SetGamepadStick({-1.0f, 0.0f});
    h.Step();
    EXPECT_EQ(input.GetAimAxes(), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(input.GetAxis(InputSystem::kAimHorizontal), 1.0f);
    EXPECT_EQ(input.GetMoveAxes(), (Vector2{-1.0f, 0.0f})) << "the left stick only moves";
    // The left stick is not set again below; it keeps its last value across frames, which is why
    // the move axes still read -1 afterwards.
    input.KeyUp(Key::L);
    input.KeyUp(Key::I);
    input.KeyDown(Key::J);
    input.SetGamepadAimStick({0.0f, -0.6f}); // past the dead zone: -0.5
    h.Step();
    EXPECT_NEAR(input.GetAxis(InputSystem::kAimVertical), -0.5f, 1e-5f);
    EXPECT_EQ(input.GetAxis(InputSystem::kAimHorizontal), -1.0f);
    EXPECT_EQ(input.GetMoveAxes(), (Vector2{-1.0f, 0.0f})) << "the aim keys and stick never move";
    // J and the aim stick are both still held here and no release is sent for either, so the zero
    // comes from CancelAll.
    input.CancelAll();
    h.Step();
    EXPECT_EQ(input.GetAimAxes(), (Vector2{})) << "a lost focus centres the aim stick too";
}

TEST(InputKeys, PressAndReleaseBetweenFramesStillCountsAsPressed)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    // Both events fall in the same frame. The press is kept as an edge of its own, since comparing
    // only the key state from frame to frame would miss it.
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    h.Step();
    EXPECT_TRUE(input.WasKeyPressed(Key::Escape));
    EXPECT_FALSE(input.IsKeyDown(Key::Escape));
    h.Step();
    EXPECT_FALSE(input.WasKeyPressed(Key::Escape)) << "an edge lasts one frame";
    input.KeyDown(Key::Space);
    h.Step();
    input.KeyDown(Key::Space); // key repeat from the front end
    h.Step();
    EXPECT_TRUE(input.IsKeyDown(Key::Space));
    EXPECT_FALSE(input.WasKeyPressed(Key::Space)) << "a repeated down is not a new press";
}

// --- touches -----------------------------------------------------------------------------

// Claims every pointer in the left half of a 540-pixel-wide screen, like a UI panel would.
class LeftHalfLayer : public engine::PointerLayer
{
public:
    // Returning true claims the pointer. The call is logged before the decision, so a refused
    // press leaves a line too.
    bool OnPointerDown(const Finger& f) override
    {
        log.push_back("layer down");
        return IsOver(f.screenPosition);
    }
    void OnPointerMove(const Finger&) override { log.push_back("layer move"); }
    void OnPointerUp(const Finger&) override { log.push_back("layer up"); }
    bool IsOver(Vector2 p) const override { return p.x < 270.0f; }
    // Refers to the test's own vector, which must outlive the layer.
    std::vector<std::string>& log;
    explicit LeftHalfLayer(std::vector<std::string>& l) : log(l) {}
};

struct TouchLog
{
    std::vector<std::string> lines;
    // Copies taken when each signal fired, in step with lines: fingers[i] is the state behind
    // lines[i], even after the finger is gone.
    std::vector<Finger> fingers;
    void Down(const Finger& f) { Note("down", f); }
    void Up(const Finger& f) { Note("up", f); }
    void Tap(const Finger& f) { Note("tap", f); }
    void Note(const char* what, const Finger& f)
    {
        lines.push_back(std::string(what) + (f.startedOverUi ? " ui" : ""));
        fingers.push_back(f);
    }
    // Hands out its own address, so the log has to stay where it is while signals can fire.
    void Attach(InputSystem& in)
    {
        in.FingerDown.Connect<&TouchLog::Down>(this);
        in.FingerUp.Connect<&TouchLog::Up>(this);
        in.FingerTap.Connect<&TouchLog::Tap>(this);
    }
};

struct TapCase
{
    const char* name;
    float travelPixels; // distance moved before lifting
    int heldFrames;     // frames between down and up at 60 fps
    bool tap;
};

void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

class InputTapThresholds : public ::testing::TestWithParam<TapCase>
{
};

// Presses, drags in equal parts and lifts, so a case varies only the distance or the time.
TEST_P(InputTapThresholds, ShortAndStillTouchesAreTaps)
{
    const TapCase& c = GetParam();
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    TouchLog log;
    log.Attach(input);
    input.PointerDown(3, {400, 500});
    h.Step();
    for (int i = 0; i < c.heldFrames; ++i)
    {
        // The factor (i + 1) / heldFrames makes the last move land on the full distance: 21 pixels
        // over 3 frames visits 407, 414 and 421.
        input.PointerMove(
            3, {400 + c.travelPixels * static_cast<float>(i + 1) / static_cast<float>(c.heldFrames), 500});
        h.Step();
    }
    input.PointerUp(3, {400 + c.travelPixels, 500});
    h.Step();
    const std::vector<std::string> expected =
        c.tap ? std::vector<std::string>{"down", "up", "tap"} : std::vector<std::string>{"down", "up"};
    EXPECT_EQ(log.lines, expected) << c.name;
    // Entry 1 is the up signal, so the verdict is already set on the finger before the tap signal
    // follows.
    EXPECT_EQ(log.fingers[1].isTap, c.tap);
    EXPECT_FLOAT_EQ(log.fingers[1].maxTravel, c.travelPixels);
}

// The travel limit includes its end: 20 pixels is a tap and 21 is not. The release is delivered
// one step after the held frames, so 14 of them lift 15 steps after the press, a quarter of a
// second, and one more is a hold.
INSTANTIATE_TEST_SUITE_P(
    Input, InputTapThresholds,
    ::testing::Values(TapCase{"still and quick", 0, 1, true}, TapCase{"small wobble", 19, 3, true},
                      TapCase{"at the travel limit", 20, 3, true}, TapCase{"drag", 21, 3, false},
                      TapCase{"long drag", 200, 10, false}, TapCase{"at the time limit", 0, 14, true},
                      TapCase{"hold", 0, 15, false}),
    engine::testing::CaseName{});

TEST(InputTouch, TravelCountsTheFarthestPointNotWhereTheFingerLifts)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    TouchLog log;
    log.Attach(input);
    // All three events are handled in one frame and the finger lifts where it began, so only the
    // 60 pixel detour can rule out the tap.
    input.PointerDown(1, {300, 300});
    input.PointerMove(1, {360, 300});
    input.PointerUp(1, {300, 300}); // back where it started
    h.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "up"}));
}

TEST(InputTouch, LayersSeePointersFirstAndMarkFingersStartedOverUi)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    std::vector<std::string> order;
    LeftHalfLayer layer(order);
    input.AddPointerLayer(layer);
    TouchLog log;
    log.Attach(input);

    input.PointerDown(0, {100, 100}); // over the layer
    input.PointerDown(1, {400, 100}); // over the world
    h.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down ui", "down"}));
    EXPECT_EQ(order, (std::vector<std::string>{"layer down", "layer down"}));
    EXPECT_TRUE(input.IsOverUi({10, 10}));
    EXPECT_FALSE(input.IsOverUi({500, 10}));
    // A finger the layer claimed is still tracked and still signalled; it only carries the mark.
    ASSERT_EQ(input.GetFingers().size(), 2u);

    input.PointerMove(1, {450, 100});
    h.Step();
    const Finger* f = input.FindFinger(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetScreenDelta(), (Vector2{50, 0}));
    EXPECT_EQ(f->lastScreenPosition, (Vector2{400, 100})) << "the previous frame's position";
    // Nothing moves in this frame, so the last position catches up with the current one and the
    // delta returns to zero.
    h.Step();
    EXPECT_EQ(input.FindFinger(1)->lastScreenPosition, (Vector2{450, 100}))
        << "rolls over at the frame start";

    // Finger 0 never moved and was down for only a few frames, so lifting it counts as a tap.
    input.PointerUp(0, {100, 100});
    h.Step();
    EXPECT_EQ(order.back(), "layer up");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down ui", "down", "up ui", "tap ui"}))
        << "a finger that started over UI keeps the mark, and taps are reported wherever they land";
    EXPECT_EQ(input.FindFinger(0), nullptr);
    // The system was given a reference to a local that is destroyed before the harness, so it is
    // taken out first.
    input.RemovePointerLayer(layer);
}

TEST(InputTouch, StrayEventsAreHarmless)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    TouchLog log;
    log.Attach(input);
    input.PointerMove(9, {1, 1}); // never went down
    input.PointerUp(9, {1, 1});
    input.PointerDown(2, {10, 10});
    // A second down for a held id first ends the old touch, giving down, up, down, and the finger
    // then starts afresh at (50, 50).
    input.PointerDown(2, {50, 50}); // the release of the first touch was lost
    h.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "up", "down"}));
    EXPECT_FALSE(log.fingers[1].isTap) << "a lost release is not a tap";
    ASSERT_EQ(input.GetFingers().size(), 1u);
    EXPECT_EQ(input.GetFingers()[0].startScreenPosition, (Vector2{50, 50}));
}

TEST(InputTouch, CancelAllLiftsFingersAndKeysWithoutTaps)
{
    Harness h;
    InputSystem& input = InputSystem::Of(h.GetWorld());
    TouchLog log;
    log.Attach(input);
    // A still touch of one frame would be a tap if lifted normally, so the missing tap line is the
    // effect of CancelAll.
    input.PointerDown(1, {10, 10});
    input.KeyDown(Key::W);
    input.SetGamepadStick({1, 0});
    h.Step();
    input.CancelAll();
    h.Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(input.GetFingers().empty());
    EXPECT_EQ(input.GetMoveAxes(), (Vector2{0, 0}));
}

} // namespace
