/*
 * Checks the opponent's state machine one decision at a time, with its controller switched off so
 * that nothing moves on between the calls a test makes. The fixture puts the character far from
 * its goals, and its helpers then set the bombs, bricks and holes, enter a state and, if wanted,
 * place the character at the end of its path. Two tables drive most of the checks: one maps a
 * situation to the state that follows a single Update, the other maps a state to the destination
 * it sets on entry. Further cases cover when the bomb is dropped, a player without tiles,
 * resending and giving up. The situation must be complete before the state is entered, because
 * entering already chooses the destination.
 */
#include "AiFixture.h"

#include "engine/anim/Animator.h"
#include "game/character/GroundBuilder.h"
#include "game/data/BattleDataSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/items/CollectibleSpawner.h"

#include <gtest/gtest.h>

namespace
{

using engine::Vector3;

// One state of the machine, stepped by hand on the small level: the opponent's controller is
// off (so only these steps decide), its spawners and ground builder are off (so what it
// carries changes only as a case says), and it starts at its start point, away from every
// destination.
class AIStates : public AiFixture
{
protected:
    void SetUp() override
    {
        Load();
        Record();
        brick = Asset<InventoryItemDataSO>("data/items/Brick");
        bomb = Asset<InventoryItemDataSO>("data/items/Bomb");
        std::vector<CollectibleSpawner*> spawners;
        Scene().FindComponents(spawners);
        // Only the opponent's spawners go quiet, and before the first step, so that nothing can be
        // picked up on top of what a case gives it.
        for (CollectibleSpawner* spawner : spawners)
        {
            if (spawner->Owner() == &Opponent().GetSceneObject())
            {
                spawner->GetSceneObject().SetActive(false);
            }
        }
        OpponentCharacter().GetComponent<GroundBuilder>()->SetEnabled(false);
        Teleport(OpponentCharacter(), {0.0f, 0.0f, 3.0f});
        Step();
    }

    // Names are matched through the fixture's NameOf, so the tables have to spell a state exactly
    // as it does.
    MyIntefaceState::IState& State(const std::string& name)
    {
        StateMachineAI& m = Machine();
        for (MyIntefaceState::IState* s : std::initializer_list<MyIntefaceState::IState*>{
                 &m.idleState, &m.collectBombState, &m.collectBrickState, &m.destroyGroundState,
                 &m.runAwayFromBombState, &m.buildGroundState})
        {
            if (NameOf(s) == name)
            {
                return *s;
            }
        }
        // The failure is recorded without stopping, and idle is returned because a reference must
        // refer to some state.
        ADD_FAILURE() << "no state " << name;
        return m.idleState;
    }

    // Puts the items straight into the inventory one by one, with no spawner or walking involved.
    void Carry(const std::shared_ptr<InventoryItemDataSO>& kind, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Inventory(Opponent()).Add(kind);
        }
    }

    // Destroys `count` of the player's tiles, nearest row first, left to right.
    std::vector<Ground*> DestroyTiles(int count)
    {
        std::vector<Ground*> destroyed;
        for (int i = 0; i < count; ++i)
        {
            // Four tiles to a row: i = 5 gives x = -0.5 and z = -0.5. The player has two such rows
            // on this level, so a count above 8 would reach beyond its tiles. The order matters
            // too, as the first one destroyed is the earliest hole.
            Ground& tile = TileAt(-1.5f + static_cast<float>(i % 4), -1.5f + static_cast<float>(i / 4));
            tile.TakeDamage(tile.Health());
            destroyed.push_back(&tile);
        }
        return destroyed;
    }

    // Enters `name` and lets the agent plan; with `arrive`, puts the character where its walk
    // would stop: just short of the path's end.
    void EnterAndSettle(const std::string& name, bool arrive)
    {
        // Initialize enters the state without adding to `transitions`, so afterwards the list
        // holds only what an Update decided.
        Machine().Initialize(State(name));
        Step();
        if (arrive)
        {
            ArriveAtPathEnd();
        }
        // Guards the premise of a case: one meant to be on its way must not have arrived already,
        // and one meant to be there must count as arrived.
        ASSERT_EQ(Opponent().HasArrived(), arrive)
            << "remaining " << Opponent().NavigationAgent()->GetRemainingDistance();
    }

    void ArriveAtPathEnd()
    {
        const std::vector<Vector3>& corners = Opponent().NavigationAgent()->GetCorners();
        ASSERT_FALSE(corners.empty());
        // Copied out of the agent's list before the new destination below has the path planned
        // again.
        const Vector3 end = corners.back();
        // The last leg gives the direction of approach; a path of a single corner has no earlier
        // one, so the character's own position stands in.
        const Vector3 before =
            corners.size() > 1 ? corners[corners.size() - 2] : Opponent().GetTransform().GetPosition();
        const Vector3 back = before - end;
        // Steps back 0.1 along the last leg: coming from z = 3 to an end at z = -1 puts it at z =
        // -0.9. When the leg is no longer than that it goes right onto the end, which also avoids
        // normalising a vector of almost no length.
        Teleport(OpponentCharacter(), back.Length() > 0.1f ? end + back.Normalized() * 0.1f : end);
        // Planned afresh from there, as if it had walked the corridor.
        Opponent().NavigationAgent()->SetDestination(Opponent().GetDestination());
        Step();
    }

    // The states show running or standing through this animator value: 1 while walking to a goal,
    // 0 when standing.
    float RunAnimation() { return Opponent().AnimatorInChildClass()->GetFloat(AIController::SpeedHash); }

    std::shared_ptr<InventoryItemDataSO> brick;
    std::shared_ptr<InventoryItemDataSO> bomb;
};

// One row of the table: what the opponent carries and sees, and what a single Update must make of
// it. `name` becomes part of the test's name, so it has to be unique and made of letters, digits
// and underscores. `capacity` comes last because only a few rows set it.
struct TransitionCase
{
    const char* name;
    const char* from;
    int bombs;
    int bricks;
    int empty;       // destroyed tiles
    float smartness; // 1 passes every roll, 0 fails every roll
    bool arrived;    // the character stands at the end of its path
    const char* to;  // the state after one update; "-" when the state keeps running
    float run;       // the animator's "Speed" afterwards
    int capacity = 10;
};

class AIStateTransitions : public AIStates, public ::testing::WithParamInterface<TransitionCase>
{
};

TEST_P(AIStateTransitions, OneUpdatePicksTheSuccessor)
{
    const TransitionCase& c = GetParam();
    // Capacity, smartness, items and holes all come before entering, because entering BuildGround
    // already looks for a hole and the decision depends on the rest.
    Opponent().BattleData()->SetMaxCarryInBack(c.capacity);
    Opponent().SetAiSmartness(c.smartness);
    Carry(bomb, c.bombs);
    Carry(brick, c.bricks);
    DestroyTiles(c.empty);
    EnterAndSettle(c.from, c.arrived);
    // Settling must not have decided anything, or the Update below would be the second decision.
    ASSERT_TRUE(transitions.empty());

    Machine().Update();

    // A state that keeps running is told apart by the empty list and not by the current state
    // alone, since BuildGround can be followed by BuildGround.
    if (std::string(c.to) == "-")
    {
        EXPECT_TRUE(transitions.empty()) << "went to " << transitions.front();
        EXPECT_EQ(Current(), c.from);
    }
    else
    {
        // Comparing the whole list also fails a second transition made within the same Update.
        EXPECT_EQ(transitions, std::vector<std::string>{c.to});
        EXPECT_EQ(Current(), c.to);
    }
    EXPECT_EQ(RunAnimation(), c.run);
}

// Many rows stand in pairs on the two sides of a limit. From Idle, six holes send it for bricks
// and five for bombs. With a bomb in hand and a failed roll, four holes make it rebuild and three
// make it bomb. After running away with six holes, five bricks are enough to build and four are
// not. Smartness is 1 or 0 so that no row depends on chance. When changing a limit, move both rows
// of its pair.
INSTANTIATE_TEST_SUITE_P(
    Table, AIStateTransitions,
    ::testing::Values(
        TransitionCase{"IdleWithSixEmptyFetchesBricks", "Idle", 0, 0, 6, 0.0f, false, "CollectBrick", 1.0f},
        TransitionCase{"IdleWithFiveEmptyFetchesBombs", "Idle", 0, 0, 5, 0.0f, false, "CollectBomb", 1.0f},
        TransitionCase{"IdleWithNoEmptyFetchesBombs", "Idle", 0, 0, 0, 1.0f, false, "CollectBomb", 1.0f},
        TransitionCase{"BombInHandSmartFetchesBricksFirst", "CollectBomb", 1, 4, 0, 1.0f, false,
                       "CollectBrick", 1.0f},
        TransitionCase{"BombInHandSmartWithFiveBricksRebuilds", "CollectBomb", 1, 5, 4, 1.0f, false,
                       "BuildGround", 1.0f},
        TransitionCase{"BombInHandRollFailsRebuildsFourEmpty", "CollectBomb", 1, 0, 4, 0.0f, false,
                       "BuildGround", 1.0f},
        TransitionCase{"BombInHandRollFailsBombsWithThreeEmpty", "CollectBomb", 1, 0, 3, 0.0f, false,
                       "DestroyGround", 1.0f},
        TransitionCase{"LeavesWithTheFirstBombEvenOnArrival", "CollectBomb", 1, 0, 0, 0.0f, true,
                       "DestroyGround", 1.0f},
        TransitionCase{"NoBombYetWaitsRunning", "CollectBomb", 0, 0, 0, 1.0f, false, "-", 1.0f},
        TransitionCase{"NoBombYetWaitsStandingAtThePoint", "CollectBomb", 0, 0, 0, 1.0f, true, "-", 0.0f},
        TransitionCase{"FullBackSmartFetchesABomb", "CollectBrick", 0, 10, 0, 1.0f, false, "CollectBomb",
                       1.0f},
        TransitionCase{"FullBackSmartWithABombRebuilds", "CollectBrick", 1, 10, 4, 1.0f, false, "BuildGround",
                       1.0f},
        TransitionCase{"FullBackRollFailsBombs", "CollectBrick", 0, 10, 3, 0.0f, false, "DestroyGround",
                       1.0f},
        TransitionCase{"NotFullWaits", "CollectBrick", 0, 9, 0, 1.0f, true, "-", 0.0f},
        TransitionCase{"NoCapacityLeavesAtOnce", "CollectBrick", 0, 0, 0, 0.0f, false, "DestroyGround", 1.0f,
                       0},
        TransitionCase{"ABackStackFullBelowTheLimitCountsAsFull", "CollectBrick", 0, 24, 0, 0.0f, true,
                       "DestroyGround", 1.0f, 40},
        TransitionCase{"OnTheTileDropsAndRuns", "DestroyGround", 1, 0, 0, 0.0f, true, "RunAwayFromBomb",
                       1.0f},
        TransitionCase{"WithoutABombStillRuns", "DestroyGround", 0, 10, 0, 0.0f, true, "RunAwayFromBomb",
                       1.0f},
        TransitionCase{"OnTheWayKeepsWalking", "DestroyGround", 1, 0, 0, 0.0f, false, "-", 1.0f},
        TransitionCase{"SafeWithABombBombsAgain", "RunAwayFromBomb", 1, 0, 6, 0.0f, true, "DestroyGround",
                       1.0f},
        TransitionCase{"SafeManyEmptyEnoughBricksRebuilds", "RunAwayFromBomb", 0, 5, 6, 0.0f, true,
                       "BuildGround", 1.0f},
        TransitionCase{"SafeManyEmptyFewBricksFetchesBricks", "RunAwayFromBomb", 0, 4, 6, 0.0f, true,
                       "CollectBrick", 1.0f},
        TransitionCase{"SafeFewEmptyOneBrickFetchesBricks", "RunAwayFromBomb", 0, 1, 5, 0.0f, true,
                       "CollectBrick", 1.0f},
        TransitionCase{"SafeFewEmptyTwoBricksChooses", "RunAwayFromBomb", 0, 2, 5, 0.0f, true, "Idle", 0.0f},
        TransitionCase{"StillRunning", "RunAwayFromBomb", 1, 0, 0, 0.0f, false, "-", 1.0f},
        TransitionCase{"AtTheHoleWithBricksTakesTheNextHole", "BuildGround", 0, 1, 1, 0.0f, true,
                       "BuildGround", 1.0f},
        TransitionCase{"AtTheHoleOutOfBricksBombs", "BuildGround", 1, 0, 1, 0.0f, true, "DestroyGround",
                       1.0f},
        TransitionCase{"OutOfBricksOnTheWayChooses", "BuildGround", 0, 0, 1, 0.0f, false, "Idle", 0.0f},
        TransitionCase{"OnTheWayWithBricksKeepsWalking", "BuildGround", 0, 3, 1, 0.0f, false, "-", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIStates, TheBombIsDroppedOnArrivalAndNotBefore)
{
    Carry(bomb, 2);
    EnterAndSettle("DestroyGround", false);
    // Still on the way, so this Update must leave both bombs in place.
    Machine().Update();
    EXPECT_EQ(Opponent().GetBombCount(), 2);
    ArriveAtPathEnd();
    Machine().Update();
    EXPECT_EQ(Opponent().GetBombCount(), 1) << "one bomb per arrival";
}

// The table is built before any scene exists, so a row can only name the kind of destination; the
// test turns it into a position once the level is loaded.
enum class Expected
{
    BombPoint,
    BrickPoint,
    PlayersTile,
    RunAwayPoint,
    EarliestHole,
};

struct EntryCase
{
    const char* name;
    const char* state;
    Expected destination;
    float run;
};

class AIStateEntries : public AIStates, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(AIStateEntries, EnteringGivesTheAgentItsDestination)
{
    const EntryCase& c = GetParam();
    // Two holes, so that heading for the earliest differs from heading for the latest.
    const std::vector<Ground*> holes = DestroyTiles(2);
    const Vector3 runAway = Opponent().GetRunAwayPoint();
    Machine().Initialize(State(c.state));
    // Read without a step in between: the destination has to be set by entering the state, not by
    // a later Update.
    const Vector3 to = Opponent().GetDestination();
    switch (c.destination)
    {
    case Expected::BombPoint:
        EXPECT_EQ(to, Opponent().GetBombCollectionPoint());
        break;
    case Expected::BrickPoint:
        EXPECT_EQ(to, Opponent().GetBrickCollectionPoint());
        break;
    case Expected::PlayersTile:
        // Which of the player's tiles is chosen is left open; the destination only has to be
        // exactly a tile's position, and that tile the player's.
        EXPECT_EQ(TileAt(to.x, to.z).GetTransform().GetPosition(), to);
        EXPECT_EQ(TileAt(to.x, to.z).CurrentOwner(), &Player().GetSceneObject());
        break;
    case Expected::RunAwayPoint:
        EXPECT_EQ(to, runAway);
        break;
    case Expected::EarliestHole:
        EXPECT_EQ(to, holes.front()->GetTransform().GetPosition());
        break;
    }
    EXPECT_EQ(RunAnimation(), c.run);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AIStateEntries,
    ::testing::Values(EntryCase{"CollectBomb", "CollectBomb", Expected::BombPoint, 1.0f},
                      EntryCase{"CollectBrick", "CollectBrick", Expected::BrickPoint, 1.0f},
                      EntryCase{"DestroyGround", "DestroyGround", Expected::PlayersTile, 1.0f},
                      EntryCase{"RunAwayFromBomb", "RunAwayFromBomb", Expected::RunAwayPoint, 1.0f},
                      EntryCase{"BuildGround", "BuildGround", Expected::EarliestHole, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIStates, WithNoTileOfThePlayersLeftItHasNowhereToBombAndKeepsItsBomb)
{
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f})
    {
        for (float z : {-1.5f, -0.5f})
        {
            Ground& tile = TileAt(x, z);
            tile.TakeDamage(tile.Health());
            // Destroying alone leaves the tile in the player's name, so the owner is changed as
            // well.
            tile.SetOwner(&Opponent().GetSceneObject());
        }
    }
    Carry(bomb, 1);
    Machine().Initialize(Machine().destroyGroundState);
    EXPECT_FALSE(Opponent().NavigationAgent()->HasPath()) << "no destination";
    // Without a path the opponent counts as arrived, so the next Update moves on to running away
    // instead of waiting for a walk that never began. The bomb stays because there was no tile to
    // drop it on.
    EXPECT_TRUE(Opponent().HasArrived());
    Machine().Update();
    EXPECT_EQ(transitions, std::vector<std::string>{"RunAwayFromBomb"});
    EXPECT_EQ(Opponent().GetBombCount(), 1);
}

TEST_F(AIStates, IdleStandsStillAndAlwaysLeavesOnItsFirstUpdate)
{
    // Set to running first, so that the 0 below can only come from entering Idle.
    Opponent().AnimatorInChildClass()->SetFloat(AIController::SpeedHash, 1.0f);
    Machine().Initialize(Machine().idleState);
    EXPECT_EQ(RunAnimation(), 0.0f);
    Machine().Update();
    // Only the number matters here; which state follows Idle is settled in the table.
    EXPECT_EQ(transitions.size(), 1u);
}

TEST_F(AIStates, AnAgentStoppedShortOfACollectionPointIsSentAgainButNotWithinHalfAUnit)
{
    EnterAndSettle("CollectBrick", false);
    const Vector3 point = Opponent().GetBrickCollectionPoint();
    // The two distances lie on either side of the half unit within which the opponent is content
    // to wait.
    for (const float shortBy : {0.4f, 0.9f})
    {
        // The agent thinks itself at its end (a fresh path to where it stands) short of the point.
        const Vector3 at = point + Vector3{0.0f, 0.0f, -shortBy};
        Teleport(OpponentCharacter(), at);
        Opponent().NavigationAgent()->SetDestination(at);
        // Lets a full resend interval pass, so that the timer cannot be what holds the order back.
        StepSeconds(AIController::kResendInterval);
        ASSERT_TRUE(Opponent().HasArrived());
        Machine().Update();
        Step();
        // Asks the agent and not the controller, because the controller's destination is the
        // collection point in both cases.
        const Vector3 heading = Opponent().NavigationAgent()->GetDestination();
        if (shortBy < 0.5f)
        {
            EXPECT_LT(Vector3::Distance(heading, at), 0.01f) << "waits where it stands";
        }
        else
        {
            EXPECT_LT(Vector3::Distance(heading, point), 0.01f) << "sent to the point again";
        }
    }
    // Being sent again is a new order within the same state, not a transition.
    EXPECT_TRUE(transitions.empty());
}

TEST_F(AIStates, NoHeadwayForAWhileSendsTheMachineBackToIdle)
{
    // Waiting at a spawner that gives nothing: arrived, and nothing changes.
    EnterAndSettle("CollectBomb", true);
    // Update is called by hand at two moments only: about half a second before the limit and, 0.6
    // seconds later, just past it. The half second also leaves room for the steps taken while
    // settling.
    StepSeconds(AIController::kStuckSeconds - 0.5f);
    Machine().Update();
    EXPECT_TRUE(transitions.empty());
    StepSeconds(0.6f);
    Machine().Update();
    EXPECT_EQ(transitions, std::vector<std::string>{"Idle"});
}

} // namespace
