/*
 * Plays the live opponent for many seconds at a time and judges it by what the scene shows: its
 * height, its distance from the walkable surface, its state changes and who owns the tiles. Watch
 * advances one frame and folds the new position into two running extremes, which the tests compare
 * with fixed bounds at the end. A level has to be loaded before the accessors are used, since they
 * look into the loaded scene. One case hands the machine a state directly to test a single
 * rebuilding trip; the others let it choose for itself.
 */
#include "AiFixture.h"

#include "engine/nav/NavMesh.h"
#include "game/character/GroundBuilder.h"
#include "game/items/CollectibleSpawner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace
{

using engine::Vector3;

// The live opponent against a player who never moves, with every frame watched: where the
// opponent stands against the navigation surface, and what happens to the tiles.
class AIMatch : public AiFixture
{
protected:
    // How far the opponent's centre is from the walkable surface (0 on it, > 0 over a hole).
    float OffSurface()
    {
        const Vector3 at = Opponent().GetTransform().GetPosition();
        Vector3 nearest;
        // With no surface point to compare against, the huge distance sticks in the running
        // maximum and fails the bound at the end.
        if (!Scene().FindSystem<engine::NavMesh>()->SamplePosition(at, nearest))
        {
            return 1e9f;
        }
        // Both points are flattened to y = 0, so only sideways distance counts; height is followed
        // separately in `lowest`.
        return Vector3::Distance({at.x, 0.0f, at.z}, {nearest.x, 0.0f, nearest.z});
    }

    // The first test keys its maps by these pointers, so a tile must stay the same object from its
    // destruction to its rebuilding.
    std::vector<Ground*> Tiles()
    {
        std::vector<Ground*> tiles;
        Battleground().GetSceneObject().GetComponentsInChildren<Ground>(tiles, true);
        return tiles;
    }

    // One frame, noting how high the opponent stands and how far off the surface.
    void Watch()
    {
        Step();
        lowest = std::min(lowest, Opponent().GetTransform().GetPosition().y);
        farthestOff = std::max(farthestOff, OffSurface());
    }

    // Both start where the first sample replaces or equals them, so the bounds say something only
    // once a frame has been sampled.
    float lowest = 1e9f;
    float farthestOff = 0.0f;
};

TEST_F(AIMatch, AgainstAPassivePlayerItBombsFleesAndRebuildsTheHolesAsItsOwn)
{
    LoadLive("levels/test_ai_field");
    std::map<Ground*, bool> wasPlayers;
    // Ownership is noted before the match starts, because rebuilding a hole hands the tile to its
    // builder.
    for (Ground* tile : Tiles())
    {
        wasPlayers[tile] = tile->CurrentOwner() == &Player().GetSceneObject();
    }
    std::map<Ground*, bool> everDestroyed;
    int drops = 0;
    int fleesToStandingTiles = 0;
    StartMatch();
    // 70 seconds at 50 frames each, 3500 frames; the match has to end by itself before that.
    const int limit = 70 * 50;
    int frame = 0;
    for (; frame < limit && GameManager::Instance(World()).IsPlaying(); ++frame)
    {
        // State and bomb count are read before the frame and compared after it. A drop needs both
        // the change of state and a smaller count, since the machine also runs away when it had no
        // bomb to drop.
        const std::string before = Current();
        const int bombs = Opponent().GetBombCount();
        Watch();
        if (before == "DestroyGround" && Current() == "RunAwayFromBomb" && Opponent().GetBombCount() < bombs)
        {
            ++drops;
            // Read in the frame of the transition, while it is still the refuge just chosen. The
            // exact comparison with the tile's position means that a point merely somewhere on the
            // tile does not count.
            const Vector3 to = Opponent().GetDestination();
            Ground& refuge = TileAt(to.x, to.z);
            fleesToStandingTiles += refuge.IsWalkable() && refuge.GetTransform().GetPosition() == to ? 1 : 0;
        }
        for (Ground* tile : Tiles())
        {
            // Latched every frame, because a hole can be rebuilt long before the match ends and
            // would then look as if it had always stood.
            everDestroyed[tile] = everDestroyed[tile] || !tile->IsWalkable();
        }
    }
    ASSERT_LT(frame, limit) << "the match ran to its time-over";

    // The opponent's career, in order of first appearance.
    std::vector<std::string> firsts;
    for (const std::string& state : transitions)
    {
        if (std::find(firsts.begin(), firsts.end(), state) == firsts.end())
        {
            firsts.push_back(state);
        }
    }
    const std::vector<std::string> career{"CollectBomb", "DestroyGround", "RunAwayFromBomb", "CollectBrick",
                                          "BuildGround"};
    for (const std::string& state : career)
    {
        EXPECT_NE(std::find(firsts.begin(), firsts.end(), state), firsts.end()) << state;
    }
    // Iterators into `firsts` compare by position: with Idle, CollectBomb, DestroyGround the bomb
    // is at 1 and the destroying at 2. Only the first three stages have a fixed order; the brick
    // and building states just have to occur.
    EXPECT_LT(std::find(firsts.begin(), firsts.end(), "CollectBomb"),
              std::find(firsts.begin(), firsts.end(), "DestroyGround"));
    EXPECT_LT(std::find(firsts.begin(), firsts.end(), "DestroyGround"),
              std::find(firsts.begin(), firsts.end(), "RunAwayFromBomb"));

    EXPECT_GE(drops, 3);
    EXPECT_EQ(fleesToStandingTiles, drops) << "every drop is followed by a run to a standing tile";
    int playersRebuiltAsOpponents = 0;
    for (Ground* tile : Tiles())
    {
        // Three facts together prove a conquest: the player's at the start, a hole at some time,
        // and now standing as the opponent's.
        if (wasPlayers[tile] && everDestroyed[tile] && tile->IsWalkable() &&
            tile->CurrentOwner() == &Opponent().GetSceneObject())
        {
            ++playersRebuiltAsOpponents;
        }
    }
    EXPECT_GE(playersRebuiltAsOpponents, 4) << "the player's holes, rebuilt as the opponent's tiles";
    EXPECT_GT(Ledger(Opponent()).GetPlayerGroundCount(), Ledger(Player()).GetPlayerGroundCount());
    EXPECT_EQ(Battleground().GetWinner(), &Opponent().GetSceneObject());

    EXPECT_GT(lowest, -0.05f) << "it never dropped into a hole";
    EXPECT_LT(farthestOff, 0.05f) << "its centre stayed on the walkable surface";
}

TEST_F(AIMatch, ItWalksAroundAWallOfHolesToTheHoleItIsSentToAndRebuildsItFromTheEdge)
{
    LoadLive("levels/test_ai_field");
    GroundBuilder& builder = *OpponentCharacter().GetComponent<GroundBuilder>();
    // With the builder off the hole stays open on arrival, so where the opponent stops can be
    // measured before anything is rebuilt.
    builder.SetEnabled(false);
    // The hole to rebuild first, in the player's far corner; then a wall across the field with
    // one way through, at its right end.
    Ground& target = TileAt(-2.5f, -2.5f);
    // Destroyed before the wall because the building state heads for the earliest hole; damage
    // equal to the tile's health makes the hole.
    target.TakeDamage(target.Health());
    // Five holes from x = -2.5 to 1.5 leave only the tile at x = 2.5 standing in this row.
    for (float x : {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f})
    {
        Ground& tile = TileAt(x, -0.5f);
        tile.TakeDamage(tile.Health());
    }
    // Ten bricks on its back, collected at its spawner while its controller is off.
    Opponent().SetEnabled(false);
    StepSeconds(2.0f);
    Collect(OpponentCharacter(), {2.4f, 0.0f, 6.0f}, 1.5f);
    // Exactly ten, because the brick count at the end is worked out from it.
    ASSERT_EQ(Opponent().GetBricksCount(), 10);
    Opponent().SetEnabled(true);
    Machine().TransitionTo(Machine().buildGroundState);
    ASSERT_EQ(Opponent().GetDestination(), target.GetTransform().GetPosition());

    float closestToGap = 1e9f;
    // The condition also samples the position, as StepUntil does the stepping here and not Watch.
    // It gives up after 500 frames, ten seconds.
    ASSERT_TRUE(StepUntil(
        [&]
        {
            const Vector3 at = Opponent().GetTransform().GetPosition();
            closestToGap = std::min(closestToGap, Vector3::Distance({at.x, 0, at.z}, {2.5f, 0, -0.5f}));
            lowest = std::min(lowest, at.y);
            farthestOff = std::max(farthestOff, OffSurface());
            return Opponent().HasArrived() && Current() == "BuildGround";
        },
        10 * 50));
    // The neighbouring tile's centre is a whole unit from the gap's, so 0.8 shows that the walk
    // went by the gap itself.
    EXPECT_LT(closestToGap, 0.8f) << "through the one way across";
    const float fromTarget =
        Vector3::Distance(Opponent().GetTransform().GetPosition(), target.GetTransform().GetPosition());
    // Tile centres are one unit apart, so an edge lies half a unit from the centre.
    EXPECT_GT(fromTarget, 0.5f) << "at the hole's edge, not in it";
    EXPECT_LT(fromTarget, GroundBuilder::kBuildRadius) << "within the builder's reach";

    builder.SetEnabled(true);
    StepSeconds(1.0f);
    EXPECT_TRUE(target.IsWalkable());
    EXPECT_EQ(target.CurrentOwner(), &Opponent().GetSceneObject());
    // Ten less three is seven; an upper bound, since the next hole may already have taken more.
    EXPECT_LE(Opponent().GetBricksCount(), 7) << "three bricks for it, then on to the next hole";
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(farthestOff, 0.05f);
}

TEST_F(AIMatch, WithNoWayToThePlayerItKeepsChoosingWithoutFallingOrFloodingTheSearches)
{
    LoadLive("levels/test_ai_split");
    StartMatch();
    engine::NavMesh& surface = *Scene().FindSystem<engine::NavMesh>();
    // Taken after the match has started, so searches made while loading are not counted.
    const std::uint64_t searchesBefore = surface.GetSearchCount();
    std::vector<std::size_t> transitionsBy;
    for (int second = 0; second < 40; ++second)
    {
        for (int i = 0; i < 50; ++i)
        {
            Watch();
        }
        transitionsBy.push_back(transitions.size());
    }
    // The totals are cumulative, so a strict rise from entry 0 to 5, 5 to 10 and on to 35 means at
    // least one transition in every five-second window.
    for (std::size_t i = 5; i < transitionsBy.size(); i += 5)
    {
        EXPECT_GT(transitionsBy[i], transitionsBy[i - 5]) << "still choosing after " << i << " s";
    }
    EXPECT_LT(surface.GetSearchCount() - searchesBefore, 40u * 50u) << "fewer path searches than frames";
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(farthestOff, 0.05f);
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount() + Ledger(Opponent()).GetPlayerGroundCount(), 16);
}

TEST_F(AIMatch, WithNothingToCollectItGoesBackToChoosingInsteadOfWaitingForEver)
{
    LoadLive("levels/test_ai_field");
    std::vector<CollectibleSpawner*> spawners;
    Scene().FindComponents(spawners);
    for (CollectibleSpawner* spawner : spawners)
    {
        if (spawner->Owner() == &Opponent().GetSceneObject())
        {
            spawner->GetSceneObject().SetActive(false);
        }
    }
    // No match is started here: the machine already runs once the level is loaded live.
    StepSeconds(12.0f);
    const auto idles = std::count(transitions.begin(), transitions.end(), "Idle");
    // LoadLive records the state it finds, so if that was Idle, one of the two is not a return.
    EXPECT_GE(idles, 2) << "an empty spawner sends it back to choose every little while";
    EXPECT_EQ(Opponent().GetBombCount(), 0);
    EXPECT_LT(Opponent().DistanceTo(Opponent().GetBombCollectionPoint()), 0.5f) << "it waits at the point";
}

} // namespace
