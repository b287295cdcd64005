// The first battle's movement hint and the on-screen stick in the shipped game: both follow the
// device the player uses, any movement dismisses the hint, and a dismissed hint stays away in
// the next launch on the same saves. The first battle's guide says each step in words.
#include "tests/game/GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/TextLabel.h"
#include "game/tutorial/BattleGuideWords.h"
#include "game/tutorial/Tutorial3D.h"
#include "game/tutorial/TutorialUI.h"

namespace
{

using engine::InputDevice;
using engine::Key;

class MovementHint : public gbtest::GameFixture
{
protected:
    TutorialUI* Hint()
    {
        return Ui().GetView<GameFlow::Hud>()->GetSceneObject().GetComponentInChildren<TutorialUI>(true);
    }
    bool HintShown()
    {
        TutorialUI* hint = Hint();
        return hint && hint->GetSceneObject().IsActiveInHierarchy();
    }
    bool StickShown() { return Current<GameFlow::Hud>()->m_Joystick->IsActiveSelf(); }
    std::string HintWords() { return Hint()->m_HintText->GetText(); }
    // A key that neither steers nor acts in battle, so only the device changes.
    void Touch(Key key)
    {
        engine::InputSystem::Of(World()).KeyDown(key);
        engine::InputSystem::Of(World()).KeyUp(key);
        Step(2);
    }

    engine::testing::TempDirectory saves{"gb-hint"};
};

TEST_F(MovementHint, FollowsTheDeviceInUseIsDismissedByMovingAndStaysDismissedInTheNextLaunch)
{
    BootGame(saves.Path());
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    Play(0);
    ASSERT_TRUE(HintShown());
    // The menus were pressed like a finger: the stick shows and the hint speaks of it.
    EXPECT_TRUE(StickShown());
    EXPECT_EQ(HintWords(), TutorialUI::TextFor(InputDevice::Pointer));
    Touch(Key::PadY);
    EXPECT_FALSE(StickShown()) << "a pad in use hides the on-screen stick";
    EXPECT_EQ(HintWords(), TutorialUI::TextFor(InputDevice::Gamepad));
    Touch(Key::Enter);
    EXPECT_FALSE(StickShown());
    EXPECT_EQ(HintWords(), TutorialUI::TextFor(InputDevice::Keyboard));
    EXPECT_NE(HintWords().find("WASD"), std::string::npos);
    EXPECT_TRUE(HintShown()) << "a key that moves nothing leaves the hint";
    EXPECT_FALSE(Save().JoystickHintDismissed());

    engine::InputSystem::Of(World()).KeyDown(Key::Right);
    Step(3);
    engine::InputSystem::Of(World()).KeyUp(Key::Right);
    EXPECT_TRUE(Save().JoystickHintDismissed()) << "moving with the keys dismisses the hint";
    StepSeconds(TutorialUI::kHideDelay + 0.1f);
    EXPECT_FALSE(HintShown());

    BootGame(saves.Path()); // the next launch
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    Play(0);
    EXPECT_FALSE(HintShown()) << "a dismissed hint does not come back";
}

// The guide line of the battle screen tells each step of the first battle's guide as the player
// reaches it, and goes blank when the guide is done.
TEST_F(MovementHint, TheFirstBattlesGuideSaysEachStepInWords)
{
    BootGame();
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    Play(0);
    Tutorial3D* guide = Scene().FindComponent<Tutorial3D>();
    ASSERT_NE(guide, nullptr) << "the first level has its guide";
    ASSERT_NE(Scene().FindComponent<BattleGuideWords>(), nullptr);
    const engine::TextLabel& line = *Current<GameFlow::Hud>()->m_GuideText;
    using S = Tutorial3D::TutorialState;
    EXPECT_EQ(line.GetText(), BattleGuideWords::WordsFor(S::BombCollection, InputDevice::Pointer));
    // The player, told to run to the pile, runs there: the guide moves on, and the line with it.
    Teleport(PlayerCharacter(), guide->m_BombCollectionPoint->GetTransform().GetPosition());
    EXPECT_TRUE(StepUntil([&] { return guide->m_CurrentTutorialState != S::BombCollection; }, 600));
    Step();
    EXPECT_EQ(line.GetText(),
              BattleGuideWords::WordsFor(guide->m_CurrentTutorialState, InputDevice::Pointer));
    EXPECT_FALSE(line.GetText().empty());
    guide->m_CurrentTutorialState = S::TutorialDone;
    Step();
    EXPECT_EQ(line.GetText(), "") << "a finished guide says nothing";
}

} // namespace
