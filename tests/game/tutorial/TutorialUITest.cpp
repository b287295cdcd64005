/*
 * Checks that a touch on the open playfield dismisses the joystick hint after a delay, while a
 * touch on a button does not. The fixture sets a canvas button beside the hint, and the tests send
 * one touch and step time to see whether the hint and its animation are still active.
 */
#include "game/tutorial/TutorialUI.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{

/// A joystick hint with its looping animation, beside a button in the bottom-left 100×100 pixels.
class TutorialJoystickHint : public ::testing::Test
{
protected:
    TutorialJoystickHint()
    {
        engine::SceneObject& ui = m_Harness.GetScene().CreateObject("ui");
        auto& canvas = ui.AddComponent<engine::Canvas>();
        // Constant pixel size keeps canvas units equal to screen pixels, so a touch at (50, 50)
        // lands on the button and one at (300, 500) misses it.
        canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        engine::SceneObject& button = m_Harness.GetScene().CreateObject("button", &ui.GetTransform());
        button.AddComponent<engine::RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();

        hint = &m_Harness.GetScene().CreateObject("hint");
        animation = &m_Harness.GetScene().CreateObject("animation");
        engine::ConstructionScope scope(m_Harness.GetWorld());
        hint->AddComponent<TutorialUI>().InfinityTutorialGO = animation;
    }
    void Touch(engine::Vector2 at)
    {
        input.PointerDown(1, at);
        m_Harness.Step();
        // The release is sent after the step, so it is handled in the caller's next frame.
        input.PointerUp(1, at);
    }

    engine::testing::Harness m_Harness;
    // Initialised from m_Harness, so it must stay declared after it.
    engine::InputSystem& input = engine::InputSystem::Of(m_Harness.GetWorld());
    engine::SceneObject* hint = nullptr;
    engine::SceneObject* animation = nullptr;
};

TEST_F(TutorialJoystickHint, ATouchOnThePlayfieldHidesTheHintOneSecondLater)
{
    Touch({300, 500});
    // The two waits bracket the delay: still visible after 0.95 s, gone after 1.05 s.
    m_Harness.StepSeconds(0.95f);
    EXPECT_TRUE(hint->IsActiveSelf());
    EXPECT_TRUE(animation->IsActiveSelf());
    m_Harness.StepSeconds(0.1f);
    EXPECT_FALSE(hint->IsActiveSelf());
    EXPECT_FALSE(animation->IsActiveSelf());
}

TEST_F(TutorialJoystickHint, ATouchOnAButtonLeavesTheHintVisible)
{
    Touch({50, 50});
    m_Harness.StepSeconds(2.0f);
    EXPECT_TRUE(hint->IsActiveSelf());
    EXPECT_TRUE(animation->IsActiveSelf());
}

} // namespace
