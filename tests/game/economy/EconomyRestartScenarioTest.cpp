#include "tests/game/economy/GameRun.h"

#include "engine/testing/TempDirectory.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/save/SaveManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using economy_test::GameRun;
using namespace GameFlow;

/// Copies the store files as they are on disk this moment: what a run killed now leaves behind.
void CopyStoreFiles(const std::filesystem::path& from, const std::filesystem::path& to)
{
    for (const auto& entry : std::filesystem::directory_iterator(from))
    {
        if (entry.path().filename().string().rfind("groundbreak.db", 0) == 0)
        {
            std::filesystem::copy_file(entry.path(), to / entry.path().filename());
        }
    }
}

// Win the first level, go back to the menu and buy upgrades between two more matches lost on
// time (which pay half the reward and keep the level progress, so the upgrades stay), then
// start the game again on what the disk holds at the moment of the last purchase.
TEST(EconomyScenario, GoldLevelsAndStatsSurviveARestartRightAfterThePurchases)
{
    engine::testing::TempDirectory data("gb-economy");
    engine::testing::TempDirectory killed("gb-economy-killed");
    std::int32_t gold = 0;
    {
        GameRun run(data.Path());
        ASSERT_TRUE(run.WaitFor<MainMenu>());
        EXPECT_EQ(run.Wallet().TotalGold(), 0);

        run.Play(0);
        run.TimeOver(); // an even field: the player wins the tie
        ASSERT_TRUE(run.WaitFor<LevelCompleteScreen>());
        const std::int32_t won = run.Current<LevelCompleteScreen>()->GoldValue();
        EXPECT_GE(won, 150) << "reward 100 + a bonus of 50 to 199";
        EXPECT_LE(won, 299);
        EXPECT_EQ(run.Wallet().TotalGold(), won);
        ASSERT_TRUE(run.Press(run.Current<LevelCompleteScreen>()->m_NextButton));
        ASSERT_TRUE(run.WaitFor<MainMenu>());
        EXPECT_EQ(run.Current<MainMenu>()->TotalGold(), won);
        EXPECT_EQ(GameFlow::SaveManager::Instance(run.World())->LevelProgress(), 1);

        const char* order[] = {"Blast Radius", "Brick Capacity", "Speed"};
        for (int bought = 0; bought < 3; ++bought)
        {
            if (bought > 0)
            {
                const std::int32_t before = run.Wallet().TotalGold();
                run.Play(1);
                run.OpponentTakesTiles();
                run.TimeOver();
                ASSERT_TRUE(run.WaitFor<GameoverScreen>());
                const std::int32_t paid = run.Wallet().TotalGold() - before;
                EXPECT_GE(paid, 125) << "half of 150 + a bonus of 50 to 199";
                EXPECT_LE(paid, 274);
                ASSERT_TRUE(run.Press(run.Current<GameoverScreen>()->m_GoToMainMenuButton));
                ASSERT_TRUE(run.WaitFor<MainMenu>());
                for (int i = 0; i < bought; ++i)
                {
                    EXPECT_EQ(run.Card(order[i]).m_Level, 2) << order[i] << " kept across the lost match";
                }
            }
            const std::int32_t before = run.Wallet().TotalGold();
            ASSERT_GE(before, 100);
            run.Buy(order[bought]);
            EXPECT_EQ(run.Card(order[bought]).m_Level, 2) << order[bought];
            EXPECT_EQ(run.Wallet().TotalGold(), before - 100);
        }
        gold = run.Wallet().TotalGold();
        auto stats = run.Asset<BattleDataSO>("data/battle/PlayerBattleData");
        EXPECT_FLOAT_EQ(stats->DamageRadius(), 2.75f);
        EXPECT_EQ(stats->MaxCarryInBack(), 11);
        EXPECT_FLOAT_EQ(stats->MoveSpeed(), 6.3f);

        // Still on the menu: nothing has been stored by leaving it.
        CopyStoreFiles(data.Path(), killed.Path());
    }

    for (const auto* directory : {&killed, &data})
    {
        SCOPED_TRACE(directory == &killed ? "restarted after a kill on the menu"
                                          : "restarted after quitting");
        GameRun again(directory->Path());
        ASSERT_TRUE(again.WaitFor<MainMenu>());
        again.m_Harness.Step();
        EXPECT_EQ(again.Wallet().TotalGold(), gold);
        EXPECT_EQ(again.Current<MainMenu>()->TotalGold(), gold);
        for (const char* name : {"Blast Radius", "Brick Capacity", "Speed"})
        {
            EXPECT_EQ(again.Card(name).m_Level, 2) << name;
            EXPECT_EQ(again.Card(name).m_UpgradeCost, 120) << name;
        }
        auto stats = again.Asset<BattleDataSO>("data/battle/PlayerBattleData");
        EXPECT_FLOAT_EQ(
            stats->DamageRadius(),
            again.Asset<StatsProgressionSO>("data/progression/BombProgression")->GetUpgradeValue(2));
        EXPECT_EQ(stats->MaxCarryInBack(), 11);
        EXPECT_FLOAT_EQ(stats->MoveSpeed(), 6.3f);
        EXPECT_EQ(GameFlow::SaveManager::Instance(again.World())->LevelProgress(), 1);
    }
}

} // namespace
