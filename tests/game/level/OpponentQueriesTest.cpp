/*
 * Asks the opponent bot's query methods where to go and what it holds, on a loaded level whose
 * tiles and characters each test first puts into a known state. Queries with no valid answer are
 * checked too, through an empty optional or a fallback point.
 */
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace
{

using engine::Vector3;

class LevelOpponent : public gbtest::GameFixture
{
protected:
    void SetUp() override { Load(); }
};

TEST_F(LevelOpponent, TheTileToBombIsThePlayersAndThereIsNoneOnceThePlayerOwnsNothing)
{
    for (int draw = 0; draw < 10; ++draw)
    {
        const std::optional<Vector3> target = Opponent().GetDestroyGroundPoint();
        ASSERT_TRUE(target.has_value());
        EXPECT_LT(target->z, 0.0f) << "on the player's half";
    }
    // These eight tiles are all the player owns. Each is destroyed and then handed to the
    // opponent, and the ledger count of 0 confirms that none was missed before the query is
    // repeated.
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f})
    {
        for (float z : {-1.5f, -0.5f})
        {
            Ground& tile = TileAt(x, z);
            tile.TakeDamage(tile.Health());
            tile.SetOwner(&Opponent().GetSceneObject());
        }
    }
    ASSERT_EQ(Ledger(Player()).GetPlayerGroundCount(), 0);
    EXPECT_FALSE(Opponent().GetDestroyGroundPoint().has_value()) << "no destination rather than a crash";
}

TEST_F(LevelOpponent, TheTileToRebuildIsTheOneDestroyedFirst)
{
    EXPECT_FALSE(Opponent().GetBuildGroundPoint().has_value());
    EXPECT_EQ(Opponent().GetEmptyGroundsCount(), 0);
    // The first tile lies on the player's half and the second on the opponent's, so order of
    // destruction decides and not side.
    Ground& first = TileAt(0.5f, -1.5f);
    Ground& second = TileAt(-1.5f, 1.5f);
    first.TakeDamage(first.Health());
    second.TakeDamage(second.Health());
    EXPECT_EQ(Opponent().GetEmptyGroundsCount(), 2);
    const std::optional<Vector3> target = Opponent().GetBuildGroundPoint();
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(*target, first.GetTransform().GetPosition());
}

TEST_F(LevelOpponent, ItRunsToTheFarthestStandingTileInReachOrBackToItsBricks)
{
    Teleport(OpponentCharacter(), {1.5f, 0.0f, 1.5f});
    Step();
    // The tiles whose volumes reach within 3.5 units of (1.5, 1.5) include two centred 2 and 3
    // units away along the axes; the far corner's volume is just out of reach.
    const Vector3 away = Opponent().GetRunAwayPoint();
    // Two tiles tie at sqrt(13), about 3.61, so the distance is compared and not the position.
    // Destroying the chosen one leaves its twin as a different answer.
    EXPECT_NEAR(Vector3::Distance(away, {1.5f, 0.0f, 1.5f}), std::sqrt(2.0f * 2.0f + 3.0f * 3.0f), 1e-4f);

    Ground& target = TileAt(away.x, away.z);
    target.TakeDamage(target.Health());
    const Vector3 next = Opponent().GetRunAwayPoint();
    EXPECT_NE(next, away) << "a destroyed tile is no place to run to";

    Teleport(OpponentCharacter(), {0.0f, 0.0f, 6.5f}); // the back of its platform
    Step();
    EXPECT_EQ(Opponent().GetRunAwayPoint(), Opponent().GetBrickCollectionPoint());
}

TEST_F(LevelOpponent, ItCountsWhatItCarries)
{
    EXPECT_EQ(Opponent().GetBricksCount(), 0);
    EXPECT_EQ(Opponent().GetBombCount(), 0);
    StepSeconds(2.0f); // the spawners fill up
    Collect(OpponentCharacter(), {-2.4f, 0.0f, 4.6f}, 0.5f);
    Collect(OpponentCharacter(), {2.4f, 0.0f, 4.6f}, 0.35f);
    EXPECT_EQ(Opponent().GetBombCount(), 3);
    // Bricks need only a lower bound, while the bomb count is exact because the drop must take it
    // from 3 to 2.
    EXPECT_GE(Opponent().GetBricksCount(), 3);
    Opponent().DropBomb();
    EXPECT_EQ(Opponent().GetBombCount(), 2);
}

} // namespace
