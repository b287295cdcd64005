#include "tests/game/economy/GameRun.h"

#include "engine/testing/CaseName.h"
#include "engine/testing/TempDirectory.h"
#include "game/save/SaveManager.h"

namespace
{

using economy_test::GameRun;
using namespace GameFlow;

enum class Ending
{
    Win,          ///< time over on an even field: the player wins the tie
    TimeOverLoss, ///< time over with the opponent two tiles ahead
    FallLoss,     ///< the player drops off the battleground
};

struct EndingCase
{
    std::string name;
    Ending ending;
    std::int32_t least; ///< fewest gold the match may pay (level 0: reward 100, bonus 50 to 199)
    std::int32_t most;  ///< most gold it may pay
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

class EconomyWalletInMatch : public ::testing::TestWithParam<EndingCase>
{
};

// The real match pays the wallet: its controller raises the reward before the outcome, and a
// fall pays nothing. The banked total is stored at once.
TEST_P(EconomyWalletInMatch, TheMatchOutcomePaysTheWallet)
{
    const EndingCase& c = GetParam();
    engine::testing::TempDirectory data("gb-wallet");
    GameRun run(data.Path());
    ASSERT_TRUE(run.WaitFor<MainMenu>());
    run.Play(0);
    switch (c.ending)
    {
    case Ending::Win:
        run.TimeOver();
        break;
    case Ending::TimeOverLoss:
        run.OpponentTakesTiles();
        run.TimeOver();
        break;
    case Ending::FallLoss:
        PlayerController::Instance(run.World())->GetTransform().SetPosition({0.0f, -4.0f, 0.0f});
        break;
    }
    if (c.ending == Ending::Win)
    {
        ASSERT_TRUE(run.WaitFor<LevelCompleteScreen>());
        EXPECT_EQ(run.Current<LevelCompleteScreen>()->GoldValue(), run.Wallet().TotalGold())
            << "shown after a win";
    }
    else
    {
        ASSERT_TRUE(run.WaitFor<GameoverScreen>());
    }
    const std::int32_t paid = run.Wallet().TotalGold();
    EXPECT_GE(paid, c.least);
    EXPECT_LE(paid, c.most);
    EXPECT_EQ(run.Wallet().TempGold(), 0);
    EXPECT_EQ(engine::StoreService::Of(run.World()).Store().GetInt("Currency", -1), paid);
    if (c.ending == Ending::FallLoss)
    {
        run.TimeOver(); // a late countdown after the fall changes nothing
        run.m_Harness.Step();
        EXPECT_EQ(run.Wallet().TotalGold(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Economy, EconomyWalletInMatch,
                         ::testing::Values(EndingCase{"win", Ending::Win, 150, 299},
                                           EndingCase{"time_over_loss", Ending::TimeOverLoss, 100, 249},
                                           EndingCase{"fall_loss", Ending::FallLoss, 0, 0}),
                         engine::testing::CaseName{});

} // namespace
