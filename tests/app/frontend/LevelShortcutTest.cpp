/*
 * Boots the real game in a headless world and lets an app::LevelShortcut drive it from the menu
 * into a battle, checking which level comes up, that saved progress stays as it was, and the error
 * for a level number the game lacks. The fixture sets the world up on a temporary data folder;
 * RunToBattle then steps frames, gives the shortcut its turn from StepUntil's predicate and leaves
 * the first error in m_Failure for the test.
 */
#include "app/LevelShortcut.h"

#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "game/battle/PlayedLevel.h"
#include "game/flow/GameBoot.h"
#include "game/save/SaveManager.h"
#include "game/ui/Hud.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

namespace
{

// The shipped game in a headless world, with the shortcut taking its step before every frame
// as the desktop loop does.
class LevelShortcutFixture : public ::testing::Test
{
protected:
    LevelShortcutFixture()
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
        return m_Harness.StepUntil(
            [&]
            {
                if (!shortcut.Done())
                {
                    // A failure does not stop the stepping; keeping the first message stops a
                    // later one from hiding the cause.
                    if (engine::Status s = shortcut.BeforeFrame(world); !s && m_Failure.empty())
                    {
                        m_Failure = s.Error();
                    }
                }
                const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(world);
                // Done() alone is not enough, since a refused level also ends the shortcut;
                // without a Hud the stepping runs on to maxFrames and gives false.
                return shortcut.Done() && ui && dynamic_cast<GameFlow::Hud*>(ui->CurrentView());
            },
            maxFrames);
    }

    // Declared before the harness, so it is destroyed after it and the folder outlives the world
    // using it.
    engine::testing::TempDirectory m_Data{"gb-shortcut"};
    engine::testing::Harness m_Harness;
    std::string m_Failure;
};

TEST_F(LevelShortcutFixture, PressesThroughTheMenuToALockedLevelWithoutUnlockingIt)
{
    app::LevelShortcut shortcut(2);
    ASSERT_TRUE(RunToBattle(shortcut)) << m_Failure;
    EXPECT_TRUE(m_Failure.empty()) << m_Failure;
    const PlayedLevel* played = PlayedLevel::Find(m_Harness.GetWorld());
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->m_LevelIndex, 2);
    EXPECT_EQ(GameFlow::SaveManager::Instance(m_Harness.GetWorld())->LevelProgress(), 0);
}

TEST_F(LevelShortcutFixture, ALevelTheGameDoesNotHaveIsRefusedWithTheLevelsItHas)
{
    app::LevelShortcut shortcut(99);
    EXPECT_FALSE(RunToBattle(shortcut, 600));
    EXPECT_TRUE(shortcut.Done());
    EXPECT_NE(m_Failure.find("no level 99"), std::string::npos) << m_Failure;
    EXPECT_NE(m_Failure.find("levels 0 to"), std::string::npos) << m_Failure;
    EXPECT_EQ(PlayedLevel::Find(m_Harness.GetWorld()), nullptr);
}

} // namespace
