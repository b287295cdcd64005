/*
 * Drives the real menus and battle with the two helpers of the desktop loop, one that presses its
 * way to a level and one that turns Esc into a step back. The level shortcut acts while frames are
 * being stepped towards the battle, the back key after each frame. The tests judge the outcome by
 * the type of the UI manager's current view, and by the played level, the saved progress or the
 * time scale.
 */
#include "app/desktop/BackKey.h"
#include "app/LevelShortcut.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "game/battle/PlayedLevel.h"
#include "game/flow/GameBoot.h"
#include "game/save/SaveManager.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

namespace
{

// The shipped game in a headless world, with the shortcut taking its step before every frame
// as the desktop loop does.
class FrontEndShortcuts : public ::testing::Test
{
protected:
    // The fresh data directory keeps earlier saves out, which the progress check relies on. A
    // constructor cannot use ASSERT, so a failed setup is only recorded.
    FrontEndShortcuts()
    {
        GameFlow::GameBootOptions options;
        options.dataDirectory = m_Data.Path();
        const engine::Status setup = GameFlow::GameBoot::Setup(m_Harness.GetWorld(), options);
        EXPECT_TRUE(setup) << setup.Error();
    }

    // Runs frames until the shortcut is done and the battle screen is up; the first failure
    // the shortcut reports is kept.
    bool RunToBattle(app::LevelShortcut& shortcut, int maxFrames = 900)
    {
        engine::World& world = m_Harness.GetWorld();
        // The predicate does the work as a side effect: evaluating it is what moves the shortcut
        // along. A refused level does not end the loop, so the call then returns false once
        // maxFrames are used up.
        return m_Harness.StepUntil(
            [&]
            {
                if (!shortcut.Done())
                {
                    if (engine::Status s = shortcut.BeforeFrame(world); !s && m_Failure.empty())
                    {
                        m_Failure = s.Error();
                    }
                }
                // No manager may be registered yet in the first frames, hence the null test.
                const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(world);
                return shortcut.Done() && ui && dynamic_cast<GameFlow::Hud*>(ui->CurrentView());
            },
            maxFrames);
    }

    template <typename T>
    bool Showing()
    {
        const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(m_Harness.GetWorld());
        return ui && dynamic_cast<T*>(ui->CurrentView());
    }

    // Esc goes down and up between two frames, as a quick key press does; the back key looks
    // after each frame, as the desktop loop calls it.
    void PressEscape()
    {
        engine::World& world = m_Harness.GetWorld();
        auto& input = engine::InputSystem::Of(world);
        input.KeyDown(engine::Key::Escape);
        input.KeyUp(engine::Key::Escape);
        // Several frames give the screen change time to happen, and the back key gets its look
        // after each of them.
        for (int i = 0; i < 4; ++i)
        {
            m_Harness.Step();
            m_Back.AfterFrame(world);
        }
    }

    // Declared before the harness, so it is destroyed after it and the directory outlives the
    // world that uses it.
    engine::testing::TempDirectory m_Data{"gb-shortcut"};
    engine::testing::Harness m_Harness;
    std::string m_Failure;
    app::BackKey m_Back;
};

TEST_F(FrontEndShortcuts, PressesThroughTheMenuToALockedLevelWithoutUnlockingIt)
{
    app::LevelShortcut shortcut(2);
    ASSERT_TRUE(RunToBattle(shortcut)) << m_Failure;
    // Checked separately because RunToBattle can reach the battle even after the shortcut has
    // reported a failure.
    EXPECT_TRUE(m_Failure.empty()) << m_Failure;
    const PlayedLevel* played = PlayedLevel::Find(m_Harness.GetWorld());
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->m_LevelIndex, 2);
    EXPECT_EQ(GameFlow::SaveManager::Instance(m_Harness.GetWorld())->LevelProgress(), 0);
}

TEST_F(FrontEndShortcuts, ALevelTheGameDoesNotHaveIsRefusedWithTheLevelsItHas)
{
    app::LevelShortcut shortcut(99);
    EXPECT_FALSE(RunToBattle(shortcut, 600));
    // Shows that the shortcut gave up by itself rather than being cut off by the frame limit.
    EXPECT_TRUE(shortcut.Done());
    EXPECT_NE(m_Failure.find("no level 99"), std::string::npos) << m_Failure;
    EXPECT_NE(m_Failure.find("levels 0 to"), std::string::npos) << m_Failure;
    EXPECT_EQ(PlayedLevel::Find(m_Harness.GetWorld()), nullptr);
}

TEST_F(FrontEndShortcuts, EscapePausesTheBattleAndResumesIt)
{
    app::LevelShortcut shortcut(0);
    ASSERT_TRUE(RunToBattle(shortcut)) << m_Failure;
    PressEscape();
    EXPECT_TRUE(Showing<GameFlow::PauseMenu>());
    EXPECT_EQ(m_Harness.GetWorld().Time().TimeScale(), 0.0f) << "the match clock stops";
    // The second press has to work while the time scale is 0.
    PressEscape();
    EXPECT_TRUE(Showing<GameFlow::Hud>());
    EXPECT_EQ(m_Harness.GetWorld().Time().TimeScale(), 1.0f);
}

TEST_F(FrontEndShortcuts, EscapeLeavesTheLevelSelectAndDoesNothingOnTheMainMenu)
{
    ASSERT_TRUE(m_Harness.StepUntil([&] { return Showing<GameFlow::MainMenu>(); }, 600));
    PressEscape();
    EXPECT_TRUE(Showing<GameFlow::MainMenu>()) << "the main menu has no way back";
    // Showing has just succeeded, so the manager is known to be registered and can be
    // dereferenced.
    GameFlow::MainMenu* menu =
        GameFlow::UIManager::Registered(m_Harness.GetWorld())->GetView<GameFlow::MainMenu>();
    app::FingerPress finger(1);
    ASSERT_TRUE(finger.Down(m_Harness.GetWorld(), *menu->m_StartButton));
    // A frame runs between down and up so that the button sees the finger resting on it.
    m_Harness.Step();
    finger.Up(m_Harness.GetWorld());
    ASSERT_TRUE(m_Harness.StepUntil([&] { return Showing<GameFlow::LevelSelectionScreen>(); }, 120));
    PressEscape();
    // The way back may outlast the four frames of PressEscape, so the menu gets up to 120 more.
    EXPECT_TRUE(m_Harness.StepUntil([&] { return Showing<GameFlow::MainMenu>(); }, 120));
}

} // namespace
