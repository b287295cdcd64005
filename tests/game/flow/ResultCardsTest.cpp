#include "tests/game/GameFixture.h"

#include "engine/testing/CaseName.h"
#include "engine/ui/Image.h"
#include "game/battle/MatchOutcome.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

using namespace GameFlow;

enum class Ending
{
    EvenWin,      ///< time over on an even field: the player wins the tie
    RoutWin,      ///< time over with the player holding three quarters of the field
    TimeOverLoss, ///< time over with the opponent two tiles ahead
    Fall,         ///< the player drops off the battleground
};

struct CardCase
{
    std::string name;
    Ending ending;
    int stars;          ///< stars the win card shows (0 on the lost card)
    const char* reason; ///< the lost card's reason, with %d for the tile counts ("" on a win)
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlowResultCards : public gbtest::GameFixture, public ::testing::WithParamInterface<CardCase>
{
protected:
    // The text of the shown widget named `name` on the card of screen `view`.
    static std::string Text(const View& view, const char* name)
    {
        std::vector<engine::TextLabel*> labels;
        view.GetSceneObject().GetComponentsInChildren<engine::TextLabel>(labels, false);
        for (const engine::TextLabel* label : labels)
        {
            if (label->GetSceneObject().GetName() == name)
            {
                return label->GetText();
            }
        }
        return "<no " + std::string(name) + ">";
    }
    static int StarsShown(const View& view)
    {
        std::vector<engine::Image*> shapes;
        view.GetSceneObject().GetComponentsInChildren<engine::Image>(shapes, false);
        return static_cast<int>(std::count_if(shapes.begin(), shapes.end(),
                                              [](const engine::Image* shape)
                                              { return shape->GetSceneObject().GetName() == "Star"; }));
    }
    void HandTilesToThePlayer(int count)
    {
        engine::SceneObject& player = Player().GetSceneObject();
        for (int i = 0; i < count; ++i)
        {
            Ledger(Opponent()).Grounds().front()->GetComponent<Ground>()->SetOwner(&player);
        }
    }
};

// Each card tells the match as it ended: both sides' tiles as the ledgers hold them, the gold
// the wallet received, and on a win the stars of the player's share, on a loss the reason.
TEST_P(FlowResultCards, TellHowTheMatchEnded)
{
    const CardCase& c = GetParam();
    BootGame();
    ASSERT_TRUE(WaitFor<MainMenu>());
    Play(0);
    const int total = Battleground().TotalGroundCount();
    switch (c.ending)
    {
    case Ending::EvenWin:
        TimeOver();
        break;
    case Ending::RoutWin:
        HandTilesToThePlayer(total / 4 + 1);
        TimeOver();
        break;
    case Ending::TimeOverLoss:
        OpponentTakesTiles();
        TimeOver();
        break;
    case Ending::Fall:
        Player().GetTransform().SetPosition({0.0f, -4.0f, 0.0f});
        break;
    }
    const bool won = c.ending == Ending::EvenWin || c.ending == Ending::RoutWin;
    if (won)
    {
        ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
    }
    else
    {
        ASSERT_TRUE(WaitFor<GameoverScreen>());
    }
    Step();
    const View& card = won ? static_cast<const View&>(*Current<LevelCompleteScreen>())
                           : static_cast<const View&>(*Current<GameoverScreen>());
    const int player = Ledger(Player()).GetPlayerGroundCount();
    const int opponent = Ledger(Opponent()).GetPlayerGroundCount();
    EXPECT_EQ(Text(card, "PlayerTiles"), std::to_string(player));
    EXPECT_EQ(Text(card, "OpponentTiles"), std::to_string(opponent));
    // Appended in order: GCC 12 misreads "+" + string under -Wrestrict in release builds.
    EXPECT_EQ(Text(card, "Amount"), std::string("+").append(std::to_string(Wallet().TotalGold())))
        << "what the wallet received";
    if (c.ending == Ending::Fall)
    {
        EXPECT_EQ(Wallet().TotalGold(), 0);
    }
    if (won)
    {
        EXPECT_EQ(StarsShown(card), c.stars);
        EXPECT_EQ(Text(card, "Stars"), std::to_string(c.stars) + " of 3 stars");
        EXPECT_EQ(Text(card, "Share"), std::to_string(player * 100 / total) + "% of the ground");
    }
    else
    {
        char reason[64];
        std::snprintf(reason, sizeof reason, c.reason, player, opponent);
        EXPECT_EQ(Text(card, "Reason"), reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowResultCards,
                         ::testing::Values(CardCase{"even_win", Ending::EvenWin, 1, ""},
                                           CardCase{"rout_win", Ending::RoutWin, 3, ""},
                                           CardCase{"time_over_loss", Ending::TimeOverLoss, 0,
                                                    "Time's up: %d to %d"},
                                           CardCase{"fall", Ending::Fall, 0, "You fell off!"}),
                         engine::testing::CaseName{});

} // namespace
