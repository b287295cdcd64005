#include "tests/game/GameFixture.h"

#include "app/desktop/BackKey.h"
#include "app/headless/PilotScript.h"
#include "app/headless/ScriptRunner.h"
#include "game/ui/PauseMenu.h"

#include <gtest/gtest.h>

namespace
{

// The shipped game with the window's shortcuts: the pilot that takes --level through the menus
// and the back key, each taking its step around every frame as the desktop loop does.
class FrontEndShortcuts : public gbtest::GameFixture
{
protected:
    FrontEndShortcuts() { BootGame(); }

    // Runs the pilot `script` until it is done and the battle screen is up; its failure is kept.
    bool RunToBattle(const SessionScript& script, int maxFrames = 900)
    {
        ScriptRunner pilot(Session(), script, [](const std::string&) {});
        const bool reached = StepUntil(
            [&]
            {
                pilot.BeforeFrame();
                return pilot.Done() && Current<GameFlow::Hud>() != nullptr;
            },
            maxFrames);
        m_Failure = pilot.Error();
        return reached;
    }

    // Esc goes down and up between two frames, as a quick key press does; the back key looks
    // after each frame, as the desktop loop calls it.
    void PressEscape()
    {
        auto& input = engine::InputSystem::Of(World());
        input.KeyDown(engine::Key::Escape);
        input.KeyUp(engine::Key::Escape);
        for (int i = 0; i < 4; ++i)
        {
            Step();
            m_Back.AfterFrame(World());
        }
    }

    std::string m_Failure;
    app::BackKey m_Back;
};

TEST_F(FrontEndShortcuts, PressesThroughTheMenuToALockedLevelWithoutUnlockingIt)
{
    ASSERT_TRUE(RunToBattle(PilotScript::ToLevel(2))) << m_Failure;
    EXPECT_TRUE(m_Failure.empty()) << m_Failure;
    EXPECT_EQ(PlayedIndex(), 2);
    EXPECT_EQ(Save().LevelProgress(), 0);
}

TEST_F(FrontEndShortcuts, ALevelTheGameDoesNotHaveIsRefusedWithTheLevelsItHas)
{
    const engine::Status checked = PilotScript::CheckLevel(Session(), 99);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.Error(), "option --level: there is no level 99; the game has levels 0 to 4");
    EXPECT_FALSE(RunToBattle(PilotScript::ToLevel(99), 600));
    EXPECT_NE(m_Failure.find("there is no level 99; the game has levels 0 to 4"), std::string::npos)
        << m_Failure;
    EXPECT_EQ(PlayedIndex(), -1);
}

TEST_F(FrontEndShortcuts, EscapePausesTheBattleAndResumesIt)
{
    ASSERT_TRUE(RunToBattle(PilotScript::ToLevel(0))) << m_Failure;
    PressEscape();
    EXPECT_NE(Current<GameFlow::PauseMenu>(), nullptr);
    EXPECT_EQ(World().Time().TimeScale(), 0.0f) << "the match clock stops";
    PressEscape();
    EXPECT_NE(Current<GameFlow::Hud>(), nullptr);
    EXPECT_EQ(World().Time().TimeScale(), 1.0f);
}

TEST_F(FrontEndShortcuts, EscapeLeavesTheLevelSelectAndDoesNothingOnTheMainMenu)
{
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    PressEscape();
    EXPECT_NE(Current<GameFlow::MainMenu>(), nullptr) << "the main menu has no way back";
    ASSERT_TRUE(Press(Current<GameFlow::MainMenu>()->m_StartButton));
    ASSERT_TRUE(WaitFor<GameFlow::LevelSelectionScreen>(120));
    PressEscape();
    EXPECT_TRUE(WaitFor<GameFlow::MainMenu>(120));
}

} // namespace
