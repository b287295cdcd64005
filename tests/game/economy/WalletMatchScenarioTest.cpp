#include "tests/game/GameFixture.h"

#include "engine/testing/CaseName.h"
#include "engine/testing/TempDirectory.h"
#include "game/save/SaveManager.h"

namespace
{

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
    MatchOutcome::End end;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

class EconomyWalletInMatch : public gbtest::GameFixture, public ::testing::WithParamInterface<EndingCase>
{
};

// The real match pays the wallet: its controller raises the reward before the outcome, and a
// fall pays nothing. The banked total is stored at once.
TEST_P(EconomyWalletInMatch, TheMatchOutcomePaysTheWallet)
{
    const EndingCase& c = GetParam();
    BootGame(data.Path());
    ASSERT_TRUE(WaitFor<MainMenu>());
    Play(0);
    switch (c.ending)
    {
    case Ending::Win:
        TimeOver();
        break;
    case Ending::TimeOverLoss:
        OpponentTakesTiles();
        TimeOver();
        break;
    case Ending::FallLoss:
        Player().GetTransform().SetPosition({0.0f, -4.0f, 0.0f});
        break;
    }
    if (c.ending == Ending::Win)
    {
        ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
        EXPECT_EQ(Current<LevelCompleteScreen>()->GoldValue(), Wallet().TotalGold()) << "shown after a win";
    }
    else
    {
        ASSERT_TRUE(WaitFor<GameoverScreen>());
    }
    const std::int32_t paid = Wallet().TotalGold();
    // What the result screens tell is what the wallet received, and the tiles as they stood.
    const MatchOutcome& result = Match().LastResult();
    EXPECT_EQ(result.goldPaid, paid);
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(result.playerTiles, Ledger(Player()).GetPlayerGroundCount());
    EXPECT_EQ(result.opponentTiles, Ledger(Opponent()).GetPlayerGroundCount());
    EXPECT_GT(result.playerTiles, 0);
    EXPECT_EQ(result.playerTiles + result.opponentTiles, Battleground().TotalGroundCount());
    EXPECT_GE(paid, c.least);
    EXPECT_LE(paid, c.most);
    EXPECT_EQ(Wallet().TempGold(), 0);
    EXPECT_EQ(engine::StoreService::Of(World()).Store().GetInt("Currency", -1), paid);
    if (c.ending == Ending::FallLoss)
    {
        TimeOver(); // a late countdown after the fall changes nothing
        Step();
        EXPECT_EQ(Wallet().TotalGold(), 0);
        EXPECT_EQ(Match().LastResult().end, MatchOutcome::End::Fell) << "the fall stays the reason";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Economy, EconomyWalletInMatch,
    ::testing::Values(EndingCase{"win", Ending::Win, 150, 299, MatchOutcome::End::Won},
                      EndingCase{"time_over_loss", Ending::TimeOverLoss, 100, 249, MatchOutcome::End::TimeUp},
                      EndingCase{"fall_loss", Ending::FallLoss, 0, 0, MatchOutcome::End::Fell}),
    engine::testing::CaseName{});

} // namespace
