/*
 * Drives the wallet through the game's event channels and checks its total, the gold of the
 * running match, the stored "Currency" value and what the screens show. Gold collected in a match
 * is held apart as temporary gold, and a win or a loss moves it into the total and the store,
 * while a new start drops it. Savings are put in the store before the fixture builds the game,
 * because the wallet picks them up from there. Further tests cover spending and a second wallet,
 * which has to give way to the first.
 */
#include "EconomyFixture.h"

#include "engine/core/Log.h"
#include "engine/testing/CaseName.h"

#include <limits>

namespace
{

using economy_test::EconomyFixture;

enum class Outcome
{
    Win,
    // Both losses raise the same event below; they differ only in whether gold was paid
    // beforehand.
    TimeOverLoss,
    FallLoss,
    Unfinished
};

struct MatchCase
{
    std::string name;
    std::int32_t before;
    std::int32_t paid; ///< gold raised on the gold-collected channel before the outcome
    Outcome outcome;
    std::int32_t after;
    std::int32_t shownOnWin; ///< the level-complete screen's gold; -1: untouched
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class EconomyWalletMatch : public EconomyFixture, public ::testing::WithParamInterface<MatchCase>
{
};

// The match controller pays the reward first and only then raises the outcome; a fall pays nothing.
TEST_P(EconomyWalletMatch, MatchGoldIsBankedWhenTheMatchEnds)
{
    const MatchCase& c = GetParam();
    // Has to come before Build, so that the wallet finds the savings when it starts.
    Put("Currency", c.before);
    Build();
    ShowMenu();
    ASSERT_EQ(wallet->TotalGold(), c.before);
    // A marker no payout produces, so a screen left untouched after a loss can be told from one
    // that was set to 0.
    levelComplete->SetGoldValue(-1);

    assets.gameStart->RaiseEvent();
    if (c.paid != 0)
    {
        assets.goldCollected->RaiseEvent(c.paid);
    }
    EXPECT_EQ(wallet->TempGold(), c.paid);
    switch (c.outcome)
    {
    case Outcome::Win:
        assets.gameWon->RaiseEvent();
        break;
    case Outcome::TimeOverLoss:
    case Outcome::FallLoss:
        assets.gameLost->RaiseEvent();
        break;
    case Outcome::Unfinished:
        // Starting again without an outcome must drop the 90 gold of the unfinished match, leaving
        // the total and the store at 40.
        assets.gameStart->RaiseEvent(); // the next match starts over
        break;
    }
    EXPECT_EQ(wallet->TotalGold(), c.after);
    EXPECT_EQ(menu->TotalGold(), c.after) << "the menu shows the total";
    // The fallback of -1 makes a missing entry fail instead of passing as 0.
    EXPECT_EQ(Store().GetInt("Currency", -1), c.outcome == Outcome::Unfinished ? c.before : c.after)
        << "stored at once";
    EXPECT_EQ(levelComplete->GoldValue(), c.shownOnWin);
    EXPECT_EQ(wallet->TempGold(), 0);
}

// The win screen shows the match's gold, not the total: 300 saved plus 275 paid banks 575 and
// shows 275. In the clamp case the largest amount less 5, plus 1000, would overflow, so the total
// stops at the maximum while the screen still shows the full 1000.
INSTANTIATE_TEST_SUITE_P(
    Economy, EconomyWalletMatch,
    ::testing::Values(MatchCase{"win_pays_120", 0, 120, Outcome::Win, 120, 120},
                      MatchCase{"win_on_top_of_savings", 300, 275, Outcome::Win, 575, 275},
                      MatchCase{"time_over_loss_pays_60", 0, 60, Outcome::TimeOverLoss, 60, -1},
                      MatchCase{"fall_loss_pays_nothing", 80, 0, Outcome::FallLoss, 80, -1},
                      MatchCase{"unfinished_match_loses_its_gold", 40, 90, Outcome::Unfinished, 40, -1},
                      MatchCase{"total_clamps_at_the_largest_amount",
                                std::numeric_limits<std::int32_t>::max() - 5, 1000, Outcome::Win,
                                std::numeric_limits<std::int32_t>::max(), 1000}),
    engine::testing::CaseName{});

class EconomyWallet : public EconomyFixture
{
};

TEST_F(EconomyWallet, AFreshInstallHasNoGold)
{
    Build();
    ShowMenu();
    EXPECT_EQ(wallet->TotalGold(), 0);
    EXPECT_EQ(menu->TotalGold(), 0);
    EXPECT_EQ(PlayerInventory::Instance(World()), wallet);
}

TEST_F(EconomyWallet, SpendingShowsAnnouncesOnceAndStores)
{
    Put("Currency", 250);
    Build();
    ShowMenu();
    // Reads the total from inside the callback, which proves the wallet lowers it before
    // announcing the purchase.
    struct Counter
    {
        int raised = 0;
        std::int32_t totalSeen = -1;
        PlayerInventory* wallet = nullptr;
        void On()
        {
            ++raised;
            totalSeen = wallet->TotalGold();
        }
    } counter{0, -1, wallet};
    assets.goldUsed->OnEventRaised.Connect<&Counter::On>(&counter);
    wallet->ReduceGold(100);
    // The channel was given a pointer to this local counter, so it is disconnected before the
    // counter goes out of scope.
    assets.goldUsed->OnEventRaised.Disconnect<&Counter::On>(&counter);
    EXPECT_EQ(wallet->TotalGold(), 150);
    EXPECT_EQ(menu->TotalGold(), 150);
    EXPECT_EQ(counter.raised, 1);
    EXPECT_EQ(counter.totalSeen, 150) << "listeners see the new total";
    EXPECT_EQ(Store().GetInt("Currency"), 150);
}

// A second wallet (a copy placed in a level scene, say) would read the total when it starts and
// later bank that stale figure over the real one. Only the boot scene's wallet lives.
TEST_F(EconomyWallet, ASecondWalletRemovesItselfSoItCannotBankAStaleTotal)
{
    Put("Currency", 500);
    Build();
    ShowMenu();
    engine::Scene& level = World().Scenes().CreateScene("Level");
    PlayerInventory* stale = nullptr;
    {
        // Declared before the scope so that it outlives it: the scope closes first, and the
        // warning raised by the waking copy is still captured.
        engine::LogCapture capture(World().GetLog());
        engine::ConstructionScope scope(World());
        stale = &EconomySetup::AddWallet(level, assets);
    } // the copy wakes here and warns (into the capture)
    EXPECT_TRUE(stale == nullptr || stale->IsPendingDestroy());
    EXPECT_EQ(PlayerInventory::Instance(World()), wallet);
    m_Harness.Step();

    wallet->ReduceGold(100); // a purchase: 400 banked
    assets.gameStart->RaiseEvent();
    assets.goldCollected->RaiseEvent(150);
    assets.gameWon->RaiseEvent();
    // 500 - 100 + 150 = 550. A surviving copy that had read 500 at its start would have banked
    // 650.
    EXPECT_EQ(wallet->TotalGold(), 550);
    EXPECT_EQ(Store().GetInt("Currency"), 550) << "not the stale 500 + 150";
}

TEST_F(EconomyWallet, TheSecondWalletIsReportedByName)
{
    Build();
    engine::Scene& level = World().Scenes().CreateScene("Level");
    engine::LogCapture capture(World().GetLog());
    {
        engine::ConstructionScope scope(World());
        // Renamed while the scope still holds back the wake-up, because the warning quotes the
        // object's name at the moment the copy wakes.
        EconomySetup::AddWallet(level, assets).GetSceneObject().SetName("LevelWallet");
    }
    EXPECT_TRUE(capture.Contains(
        engine::LogLevel::Warning,
        "PlayerInventory on \"LevelWallet\": a wallet already lives on \"PlayerInventory\""));
}

} // namespace
