/*
 * Checks how the manager shares out the tiles of a grid, tracks them as they break and change
 * hands, and decides the match. Build lays the tiles, and the tests then use Destroy and Rebuild
 * instead of setting owners directly, so the ledgers, the list of empty tiles and the winner are
 * all reached through the tiles' own behaviour. Tile indices follow laying order, which puts the
 * player's tiles first and the opponent's after them.
 */
#include "BattleFixture.h"

#include "engine/grid/GridLayout.h"

#include <gtest/gtest.h>

namespace
{

using BattleManager = BattleFixture;

struct SplitCase
{
    int columns;
    int rows;
    // Rows are separated by '/', and '.' is a hidden cell.
    std::string mask;
    int playerTiles;
    int opponentTiles;
};

class BattleManagerSplit : public BattleFixture, public ::testing::WithParamInterface<SplitCase>
{
};

TEST_P(BattleManagerSplit, TheFirstHalfOfTheVisibleCellsIsThePlayers)
{
    const SplitCase& c = GetParam();
    Build(c.columns, c.rows, c.mask);
    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), c.playerTiles);
    EXPECT_EQ(Ledger(opponent).GetPlayerGroundCount(), c.opponentTiles);
    const int total = c.playerTiles + c.opponentTiles;
    EXPECT_EQ(manager->TotalGroundCount(), total);
    // Each ledger reports the total of the whole battleground, not of its own side, since the
    // share is measured against it.
    EXPECT_EQ(Ledger(player).TotalGroundCountInBattleground(), total);
    EXPECT_EQ(Ledger(opponent).TotalGroundCountInBattleground(), total);
    EXPECT_EQ(manager->GetEmptyGroundsCount(), 0);
    // Once tiles cover the grid, its own cell display must be off.
    EXPECT_FALSE(engine::GridLayout::FindIn(harness.GetScene())->GetShowCells());
}

// The half is rounded down, so the odd tile goes to the opponent: 5 × 5 = 25 gives 12 and 13. In
// the 4 × 2 mask four cells are visible, giving 2 and 2, and a fully hidden grid gives 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Grids, BattleManagerSplit,
    ::testing::Values(SplitCase{6, 4, "", 12, 12}, SplitCase{5, 5, "", 12, 13},
                      // Holes between visible cells neither get tiles nor move the split.
                      SplitCase{4, 2, "#.#./.#.#", 2, 2}, SplitCase{3, 1, "...", 0, 0}));

TEST_F(BattleManager, TilesLieOnTheVisibleCellsInCellOrderAtGroundHeight)
{
    Build(3, 2, "#.#/##.");
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    const auto* grid = engine::GridLayout::FindIn(harness.GetScene());
    // With three columns the index is row × 3 + column: the first row shows cells 0 and 2, the
    // second 3 and 4. Hidden cells keep their index but get no tile.
    const int cells[] = {0, 2, 3, 4};
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const engine::Vector3 at = tiles[i]->GetTransform().GetPosition();
        const engine::Vector3 cell = grid->GetCellPosition(cells[i]);
        EXPECT_FLOAT_EQ(at.x, cell.x);
        EXPECT_FLOAT_EQ(at.z, cell.z);
        // Height is compared with 0 and not with the cell, because only x and z are taken from the
        // grid.
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_EQ(tiles[i]->CurrentOwner(), i < 2 ? player : opponent) << i;
    }
}

struct WinnerCase
{
    const char* name;
    int playerTiles; // of 8, after transfers
    bool playerWins;
};

class BattleManagerWinner : public BattleFixture, public ::testing::WithParamInterface<WinnerCase>
{
};

TEST_P(BattleManagerWinner, StrictlyMoreTilesWinsAndATieGoesToThePlayer)
{
    const WinnerCase& c = GetParam();
    Build(4, 2); // 4 tiles each
    auto tiles = Tiles();
    // Move tiles between the sides by rebuilding them under the other owner.
    for (int i = 0; i < 4 - c.playerTiles; ++i)
    {
        // At most one of the two loops runs. For playerTiles = 3 this one moves tile 0 to the
        // opponent, while the other has a bound of -1. For 5, the second loop moves tile 4, the
        // opponent's first, to the player.
        Destroy(*tiles[static_cast<std::size_t>(i)]);
        Rebuild(*tiles[static_cast<std::size_t>(i)], opponent, 3);
    }
    for (int i = 0; i < c.playerTiles - 4; ++i)
    {
        Destroy(*tiles[static_cast<std::size_t>(4 + i)]);
        Rebuild(*tiles[static_cast<std::size_t>(4 + i)], player, 3);
    }
    ASSERT_EQ(Ledger(player).GetPlayerGroundCount(), c.playerTiles);
    // Guards the setup: a transfer must take the tile from one ledger as it enters the other, or
    // the sum would drift from 8.
    ASSERT_EQ(Ledger(player).GetPlayerGroundCount() + Ledger(opponent).GetPlayerGroundCount(), 8);
    engine::SceneObject* winner = c.playerWins ? player : opponent;
    engine::SceneObject* loser = c.playerWins ? opponent : player;
    EXPECT_EQ(manager->GetWinner(), winner);
    EXPECT_EQ(manager->GetLosersList(), std::vector<engine::SceneObject*>{loser});
}

INSTANTIATE_TEST_SUITE_P(Counts, BattleManagerWinner,
                         ::testing::Values(WinnerCase{"tie", 4, true}, WinnerCase{"playerAhead", 5, true},
                                           WinnerCase{"opponentAhead", 3, false},
                                           WinnerCase{"playerHasNone", 0, false},
                                           WinnerCase{"opponentHasNone", 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleManager, WithoutTilesThereIsNoWinnerAndBothSidesLose)
{
    Build(2, 1, "..");
    EXPECT_EQ(manager->GetWinner(), nullptr);
    // With no winner to leave out, the list holds both sides, the player first.
    EXPECT_EQ(manager->GetLosersList(), (std::vector<engine::SceneObject*>{player, opponent}));
    EXPECT_FLOAT_EQ(Ledger(player).GetBattleProgressValue(), 0.0f) << "no division by a total of 0";
}

TEST_F(BattleManager, TheEmptyListKeepsDestructionOrder)
{
    Build(4, 1);
    auto tiles = Tiles();
    std::vector<int> counts;
    for (int i : {0, 1, 2})
    {
        Destroy(*tiles[static_cast<std::size_t>(i)]);
        counts.push_back(manager->GetEmptyGroundsCount());
    }
    // Takes a tile out of the middle of the list. Tiles 0, 1 and 2 were destroyed in turn, so 0
    // and 2 remain and the oldest, tile 0, is still the one handed out.
    Rebuild(*tiles[1], player, 3);
    counts.push_back(manager->GetEmptyGroundsCount());
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(manager->GetEmptyGround(), &tiles[0]->GetSceneObject());
}

TEST_F(BattleManager, TheOpponentsTargetIsOneOfThePlayersTilesAndNoneWhenThePlayerOwnsNothing)
{
    Build(2, 2);
    auto tiles = Tiles();
    Destroy(*tiles[0]);
    // Repeated because a single draw could hit one of the player's tiles by chance; half of the
    // four tiles belong to the opponent.
    for (int draw = 0; draw < 20; ++draw)
    {
        engine::SceneObject* target = manager->GetOpponentGround(*opponent);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetComponent<Ground>()->CurrentOwner(), player) << "destroyed tiles included";
    }
    // Hands both of the player's tiles over, leaving an empty ledger to draw from. Both lookups
    // must then return null, so callers have to check the result.
    Rebuild(*tiles[0], opponent, 3);
    Destroy(*tiles[1]);
    Rebuild(*tiles[1], opponent, 3);
    ASSERT_EQ(Ledger(player).GetPlayerGroundCount(), 0);
    EXPECT_EQ(manager->GetOpponentGround(*opponent), nullptr);
    EXPECT_EQ(Ledger(player).GetRandomGround(), nullptr);
}

TEST_F(BattleManager, GameStartMakesEachLedgerAnnounceOnceWithItsShareAndColour)
{
    Build(6, 4);
    // Drops any notices raised while the tiles were laid, so the counts cover the game start
    // alone.
    log.raised.clear();
    gameStart->RaiseEvent();
    EXPECT_EQ(log.CountOf(player), 1);
    EXPECT_EQ(log.CountOf(opponent), 1);
    const IBattleProgressModel* model = player->GetComponent<IBattleProgressModel>();
    EXPECT_FLOAT_EQ(model->GetBattleProgressValue(), 0.5f);
    EXPECT_EQ(model->GetPlayerGroundCount(), 12);
    EXPECT_EQ(model->GetPlayerColor(), (engine::Color{0.2f, 0.5f, 1.0f, 0.75f})) << "alpha included";
}

TEST_F(BattleManager, UnregisteredSidesAreIgnored)
{
    Build(2, 1);
    engine::SceneObject& stranger = harness.GetScene().CreateObject("stranger");
    auto tiles = Tiles();
    // The stranger has no ledger, so adding and removing must leave the player's single tile
    // alone. The last call removes an intact tile that was never on the empty list, which must
    // also change nothing.
    manager->AddGroundToPlayer(tiles[0]->GetSceneObject(), stranger);
    manager->RemoveGroundFromPlayer(tiles[0]->GetSceneObject(), stranger);
    manager->RemoveGroundFromEmptyGroundsList(tiles[0]->GetSceneObject());
    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), 1);
    EXPECT_EQ(manager->GetEmptyGroundsCount(), 0);
}

} // namespace
