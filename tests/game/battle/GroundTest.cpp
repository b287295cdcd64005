/*
 * Checks how one tile passes through damage, destruction and rebuilding, and how the manager's
 * list of empty tiles and the two sides' ledgers follow. Destruction puts a tile on the empty list
 * but leaves it with its owner; ownership moves when the last required brick lands or SetOwner is
 * called, and the ledgers change then. The tests act on tile 0, which starts with the player, and
 * hear its state events from the moment they connect a StateLog.
 */
#include "BattleFixture.h"

#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

namespace
{

// Samples the tile inside the callback, so a test can tell what was already true when a state was
// announced; entry i of the three lists belongs to the same event.
struct StateLog
{
    explicit StateLog(Ground& g) : ground(&g) {}
    std::vector<GroundState> seen;
    std::vector<bool> walkableWhenSeen;
    std::vector<engine::SceneObject*> ownerWhenSeen;
    Ground* ground = nullptr;
    void On(GroundState s)
    {
        seen.push_back(s);
        walkableWhenSeen.push_back(ground->IsWalkable());
        ownerWhenSeen.push_back(ground->CurrentOwner());
    }
};

class BattleGround : public BattleFixture
{
protected:
    // Four tiles, two for each side, so one tile is worth 0.25 of the battle progress.
    void SetUp() override { Build(2, 2); }
};

TEST_F(BattleGround, TwoBombsOfFiftyFiveDestroyATileAndAThirdIsIgnored)
{
    Ground& tile = *Tiles()[0];
    StateLog states(tile);
    // The log is a local that dies before the tile does, so each test that connects one
    // disconnects it at its end.
    tile.GroundStateChangedEvent.Connect<&StateLog::On>(&states);

    tile.TakeDamage(55);
    EXPECT_EQ(tile.Health(), 45);
    EXPECT_TRUE(tile.IsWalkable());
    tile.TakeDamage(55);
    EXPECT_EQ(tile.Health(), -10) << "health is not clamped";
    EXPECT_FALSE(tile.IsWalkable());
    tile.TakeDamage(55);
    EXPECT_EQ(tile.Health(), -10) << "a destroyed tile ignores damage";

    EXPECT_EQ(states.seen, (std::vector<GroundState>{GroundState::Damaged, GroundState::Destroyed}));
    EXPECT_TRUE(states.walkableWhenSeen[1]) << "Destroyed is heard while the tile still stands";
    EXPECT_TRUE(tile.m_WalkableVolume->IsTrigger()) << "bodies fall through a destroyed tile";
    EXPECT_EQ(manager->GetEmptyGroundsCount(), 1);
    EXPECT_EQ(manager->GetEmptyGround(), &tile.GetSceneObject());
    EXPECT_TRUE(tile.IsBrickNeeded());
    tile.GroundStateChangedEvent.Disconnect<&StateLog::On>(&states);
}

TEST_F(BattleGround, DamageEqualToTheHealthLeftDestroys)
{
    Ground& tile = *Tiles()[0];
    // Reaching the limit is enough to destroy: 100 - 100 = 0, with no need to fall below zero.
    tile.TakeDamage(100);
    EXPECT_FALSE(tile.IsWalkable());
    EXPECT_EQ(tile.Health(), 0);
}

TEST_F(BattleGround, ADestroyedTileStillCountsForItsOwner)
{
    Ground& tile = *Tiles()[0];
    ASSERT_EQ(tile.CurrentOwner(), player);
    const int before = log.CountOf(player);
    Destroy(tile);
    EXPECT_EQ(tile.CurrentOwner(), player);
    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), 2);
    EXPECT_EQ(log.CountOf(player), before) << "destruction changes no ledger";
}

TEST_F(BattleGround, TheLastOfThreeBricksRebuildsUnderTheThrowerAndMovesTheTileBetweenLedgers)
{
    Ground& tile = *Tiles()[0];
    StateLog states(tile);
    Destroy(tile);
    // Connected after Destroy, so the Destroyed state is not in the list and the first entries
    // come from the bricks.
    tile.GroundStateChangedEvent.Connect<&StateLog::On>(&states);
    const int playerAnnouncements = log.CountOf(player);
    const int opponentAnnouncements = log.CountOf(opponent);

    Rebuild(tile, opponent, 2);
    EXPECT_TRUE(states.seen.empty()) << "bricks short of the requirement change nothing visible";
    EXPECT_FALSE(tile.IsWalkable());
    EXPECT_EQ(tile.CollectedBricksVisualCount(), 2);

    // The third brick completes the tile: the owner changes first and Built follows. One tile
    // moves across, so the ledgers go from 2 and 2 to 1 and 3, which is 1/4 and 3/4 of the
    // progress.
    Rebuild(tile, opponent, 1);
    EXPECT_EQ(states.seen, (std::vector<GroundState>{GroundState::OwnerChanged, GroundState::Built}));
    EXPECT_EQ(states.ownerWhenSeen[0], opponent) << "OwnerChanged already names the builder";
    EXPECT_TRUE(tile.IsWalkable());
    EXPECT_EQ(tile.Health(), tile.MaxHealth());
    EXPECT_FALSE(tile.m_WalkableVolume->IsTrigger());
    EXPECT_FALSE(tile.IsBrickNeeded());
    EXPECT_EQ(manager->GetEmptyGroundsCount(), 0);

    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), 1);
    EXPECT_EQ(Ledger(opponent).GetPlayerGroundCount(), 3);
    EXPECT_FLOAT_EQ(Ledger(player).GetBattleProgressValue(), 0.25f);
    EXPECT_FLOAT_EQ(Ledger(opponent).GetBattleProgressValue(), 0.75f);
    EXPECT_EQ(log.CountOf(player), playerAnnouncements + 1);
    EXPECT_EQ(log.CountOf(opponent), opponentAnnouncements + 1);
    tile.GroundStateChangedEvent.Disconnect<&StateLog::On>(&states);
}

TEST_F(BattleGround, ATileRebuiltByItsOwnOwnerChangesNoLedger)
{
    Ground& tile = *Tiles()[0];
    StateLog states(tile);
    Destroy(tile);
    tile.GroundStateChangedEvent.Connect<&StateLog::On>(&states);
    // Counts the announcements of both sides together, so a needless one for either side would
    // fail the test.
    const auto announcements = log.raised.size();
    Rebuild(tile, player, 3);
    EXPECT_EQ(states.seen, (std::vector<GroundState>{GroundState::OwnerChanged, GroundState::Built}));
    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), 2);
    EXPECT_EQ(log.raised.size(), announcements);
    EXPECT_EQ(manager->GetEmptyGroundsCount(), 0);
    tile.GroundStateChangedEvent.Disconnect<&StateLog::On>(&states);
}

TEST_F(BattleGround, ABrickLandingOnAStandingTileIsIgnored)
{
    // A brick thrown at a tile border also reaches the intact neighbour.
    Ground& tile = *Tiles()[0];
    // At full health a brick that healed the tile would go unnoticed; at 45 it would show.
    tile.TakeDamage(55);
    StateLog states(tile);
    tile.GroundStateChangedEvent.Connect<&StateLog::On>(&states);
    Rebuild(tile, opponent, 1);
    EXPECT_TRUE(states.seen.empty());
    EXPECT_EQ(tile.CurrentOwner(), player) << "not handed to the thrower";
    EXPECT_EQ(tile.Health(), 45) << "not healed";
    EXPECT_EQ(Ledger(opponent).GetPlayerGroundCount(), 2);
    tile.GroundStateChangedEvent.Disconnect<&StateLog::On>(&states);
}

TEST_F(BattleGround, BricksAreNeededUntilAsManyAreCommittedAsRequired)
{
    Ground& tile = *Tiles()[0];
    EXPECT_FALSE(tile.IsBrickNeeded()) << "a whole tile needs none";
    Destroy(tile);
    for (int committed = 0; committed < 3; ++committed)
    {
        EXPECT_TRUE(tile.IsBrickNeeded()) << committed;
        // Commits a brick without landing it: after three, no more are asked for, yet the tile
        // stays unwalkable because none has arrived.
        tile.CollectBricks(1);
    }
    EXPECT_FALSE(tile.IsBrickNeeded());
    EXPECT_FALSE(tile.IsWalkable()) << "committed bricks are still in the air";
}

TEST_F(BattleGround, SettingTheSameOwnerReannouncesAndLeavesTheEmptyList)
{
    Ground& tile = *Tiles()[0];
    Destroy(tile);
    StateLog states(tile);
    tile.GroundStateChangedEvent.Connect<&StateLog::On>(&states);
    // SetOwner announces even when the owner stays the same, and it takes the tile off the empty
    // list although no brick has landed; the ledger stays at 2.
    tile.SetOwner(player);
    EXPECT_EQ(states.seen, std::vector<GroundState>{GroundState::OwnerChanged});
    EXPECT_EQ(manager->GetEmptyGroundsCount(), 0);
    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), 2);
    tile.GroundStateChangedEvent.Disconnect<&StateLog::On>(&states);
}

TEST_F(BattleGround, AnUnregisteredOwnerChangesNoLedger)
{
    Ground& tile = *Tiles()[0];
    engine::SceneObject& stranger = harness.GetScene().CreateObject("stranger");
    // The tile leaves the player's ledger and enters no other, so the ledgers add up to 3 of the 4
    // tiles. Looking up an owner that has no ledger gives null.
    tile.SetOwner(&stranger);
    EXPECT_EQ(tile.CurrentOwner(), &stranger);
    EXPECT_EQ(Ledger(player).GetPlayerGroundCount(), 1) << "left the player's ledger";
    EXPECT_EQ(Ledger(opponent).GetPlayerGroundCount(), 2);
    EXPECT_EQ(manager->GetPlayerGround(stranger), nullptr);
}

} // namespace
