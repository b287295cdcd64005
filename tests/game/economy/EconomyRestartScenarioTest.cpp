/*
 * Plays a whole stretch of the game through its screens and checks that gold, upgrade levels, the
 * stats derived from them and the level progress come back after a restart. The first block earns
 * and spends, then copies the store files while the menu is still showing. The loop after it boots
 * once on that copy and once on the original folder, and expects the same state from both.
 */
#include "tests/game/GameFixture.h"

#include "engine/testing/TempDirectory.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/save/SaveManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace GameFlow;

// Win the first level, go back to the menu and buy upgrades between two more matches lost on
// time (which pay half the reward and keep the level progress, so the upgrades stay), then
// start the game again on what the disk holds at the moment of the last purchase.
class EconomyScenario : public gbtest::GameFixture
{
};

TEST_F(EconomyScenario, GoldLevelsAndStatsSurviveARestartRightAfterThePurchases)
{
    // Receives the copy of the store. It is declared outside the block so that the folder still
    // exists when the loop boots from it.
    engine::testing::TempDirectory killed("gb-economy-killed");
    std::int32_t gold = 0;
    {
        BootGame(data.Path());
        ASSERT_TRUE(WaitFor<MainMenu>());
        EXPECT_EQ(Wallet().TotalGold(), 0);

        Play(0);
        TimeOver(); // an even field: the player wins the tie
        ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
        const std::int32_t won = Current<LevelCompleteScreen>()->GoldValue();
        EXPECT_GE(won, 150) << "reward 100 + a bonus of 50 to 199";
        EXPECT_LE(won, 299);
        EXPECT_EQ(Wallet().TotalGold(), won);
        ASSERT_TRUE(Press(Current<LevelCompleteScreen>()->m_NextButton));
        ASSERT_TRUE(WaitFor<MainMenu>());
        EXPECT_EQ(Current<MainMenu>()->TotalGold(), won);
        EXPECT_EQ(Save().LevelProgress(), 1);

        const char* order[] = {"Blast Radius", "Brick Capacity", "Speed"};
        for (int bought = 0; bought < 3; ++bought)
        {
            // The first purchase is paid from the win alone, the later ones need a lost match
            // each. Even the smallest payouts suffice: 150 - 100 = 50, then 50 + 125 - 100 = 75,
            // then 75 + 125 - 100 = 100.
            if (bought > 0)
            {
                const std::int32_t before = Wallet().TotalGold();
                Play(1);
                // Without this the field would be even, and a tie goes to the player, so the match
                // would end as a win.
                OpponentTakesTiles();
                TimeOver();
                ASSERT_TRUE(WaitFor<GameoverScreen>());
                const std::int32_t paid = Wallet().TotalGold() - before;
                // Only the reward is halved, not the bonus: 75 + 50 = 125 at least and 75 + 199 =
                // 274 at most.
                EXPECT_GE(paid, 125) << "half of 150 + a bonus of 50 to 199";
                EXPECT_LE(paid, 274);
                ASSERT_TRUE(Press(Current<GameoverScreen>()->m_GoToMainMenuButton));
                ASSERT_TRUE(WaitFor<MainMenu>());
                for (int i = 0; i < bought; ++i)
                {
                    EXPECT_EQ(Card(order[i]).m_Level, 2) << order[i] << " kept across the lost match";
                }
            }
            const std::int32_t before = Wallet().TotalGold();
            ASSERT_GE(before, 100);
            Buy(order[bought]);
            EXPECT_EQ(Card(order[bought]).m_Level, 2) << order[bought];
            EXPECT_EQ(Wallet().TotalGold(), before - 100);
        }
        gold = Wallet().TotalGold();
        auto stats = Asset<BattleDataSO>("data/battle/PlayerBattleData");
        EXPECT_FLOAT_EQ(stats->DamageRadius(), 2.75f);
        EXPECT_EQ(stats->MaxCarryInBack(), 11);
        EXPECT_FLOAT_EQ(stats->MoveSpeed(), 6.3f);

        // Still on the menu: nothing has been stored by leaving it.
        gbtest::CopyStoreFiles(data.Path(), killed.Path());
    }

    // The copy is booted first. It holds only what was on disk at the last purchase, so it fails
    // if any level or gold waits for the menu to be left.
    for (const auto* directory : {&killed, &data})
    {
        SCOPED_TRACE(directory == &killed ? "restarted after a kill on the menu"
                                          : "restarted after quitting");
        BootGame(directory->Path());
        ASSERT_TRUE(WaitFor<MainMenu>());
        Step();
        EXPECT_EQ(Wallet().TotalGold(), gold);
        EXPECT_EQ(Current<MainMenu>()->TotalGold(), gold);
        for (const char* name : {"Blast Radius", "Brick Capacity", "Speed"})
        {
            EXPECT_EQ(Card(name).m_Level, 2) << name;
            // The price of the next level is worked out from the stored level: 100 × 1.2 = 120 at
            // level 2.
            EXPECT_EQ(Card(name).m_UpgradeCost, 120) << name;
        }
        auto stats = Asset<BattleDataSO>("data/battle/PlayerBattleData");
        EXPECT_FLOAT_EQ(stats->DamageRadius(),
                        Asset<StatsProgressionSO>("data/progression/BombProgression")->GetUpgradeValue(2));
        EXPECT_EQ(stats->MaxCarryInBack(), 11);
        EXPECT_FLOAT_EQ(stats->MoveSpeed(), 6.3f);
        EXPECT_EQ(Save().LevelProgress(), 1);
    }
}

} // namespace
