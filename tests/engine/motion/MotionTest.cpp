/*
 * Runs characters through physics and navigation together and checks how they move, turn, fall,
 * brake and get past obstacles. The fixture builds a floor of box tiles and a navigation surface
 * of the same cells, so that a hole can be cut in both at once. Players are steered by a direction
 * that TestPlayer feeds in during its input hook, agents by a destination given to their NavAgent.
 * The tests then step frames of 0.02 seconds and read the position, velocity and grounded state.
 */
#include "engine/motion/AgentCharacterController.h"
#include "engine/motion/KinematicCharacterController.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{

// A player-like controller: input from a field, counts its hooks.
class TestPlayer : public KinematicCharacterController
{
public:
    void Awake() override
    {
        // The base sets itself up first, then the speed is fixed at the 6 units per second the
        // tests calculate with.
        KinematicCharacterController::Awake();
        SetSpeed(6.0f);
    }
    // Stays in force until a test changes it, because the input hook applies it again on each
    // call.
    Vector3 input;
    std::vector<std::string> hooks;

protected:
    void HandleInput() override
    {
        hooks.push_back("input");
        SetMoveDirection(input);
    }
    void Animate() override { hooks.push_back("animate"); }
};

class MotionFixture : public ::testing::Test
{
protected:
    // One second is 50 frames, so a limit of 600 steps is 12 seconds.
    MotionFixture() { m_Harness.SetFrameDelta(0.02f); }
    Scene& GetScene() { return m_Harness.GetScene(); }

    // Ground tiles of 1×1 (top at y = 0) over columns × rows, plus a matching nav surface.
    void BuildField(int columns, int rows)
    {
        // Kept for Carve, which needs the row width to find a tile.
        m_Columns = columns;
        for (int z = 0; z < rows; ++z)
        {
            for (int x = 0; x < columns; ++x)
            {
                SceneObject& o = GetScene().CreateObject("tile");
                // The half-unit offsets make tile (x, z) cover x to x + 1 and z to z + 1, the same
                // square as its navigation cell. A box 0.5 high centred at -0.25 has its top at 0.
                o.GetTransform().SetPosition(
                    {static_cast<float>(x) + 0.5f, -0.25f, static_cast<float>(z) + 0.5f});
                auto& box = o.AddComponent<BoxCollider>();
                box.SetSize({1.0f, 0.5f, 1.0f});
                // Added row by row with x running fastest; Carve depends on this order.
                m_Tiles.push_back(&box);
            }
        }
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(NavMesh::Of(GetScene()).Build(NavGridBuilder({0, 0, 0}, columns, rows, 1.0f)).IsOk());
    }
    // Turns a tile into a hole for both physics and navigation.
    void Carve(int x, int z)
    {
        // Tile (7, 2) in a field 14 wide is entry 2 × 14 + 7 = 35. Needs BuildField first and a
        // tile inside the field, as the index is not checked. A trigger no longer holds a
        // character up, and the cell is closed as well so that paths avoid it.
        m_Tiles[static_cast<std::size_t>(z * m_Columns + x)]->SetTrigger(true);
        NavMesh::Of(GetScene()).SetCellWalkable(x, z, false);
    }
    template <typename T>
    T& AddCharacter(Vector3 at)
    {
        SceneObject& o = GetScene().CreateObject("character");
        // Placed before the component is added, so the controller starts at this spot and not at
        // the origin.
        o.GetTransform().SetPosition(at);
        return o.AddComponent<T>();
    }
    // An agent-steered character at `at` running at 5 units per second, after its first frame.
    AgentCharacterController& AddAgentCharacter(Vector3 at)
    {
        auto& ai = AddCharacter<AgentCharacterController>(at);
        ai.SetSpeed(5.0f);
        m_Harness.Step();
        return ai;
    }
    // A point off the surface counts as a hole too. The test for a missing cell comes first, so c
    // and r are used only once they have been filled in.
    bool OverHole(Vector3 p)
    {
        int c = 0;
        int r = 0;
        return !NavMesh::Of(GetScene()).FindCell(p, c, r) || !NavMesh::Of(GetScene()).IsCellWalkable(c, r);
    }

    engine::testing::Harness m_Harness;
    // Points at colliders the scene owns, in row order.
    std::vector<BoxCollider*> m_Tiles;
    int m_Columns = 0;
};

using MotionCharacter = MotionFixture;
using MotionAgent = MotionFixture;

TEST_F(MotionCharacter, SpeedAndMoveDirectionAreClamped)
{
    TestPlayer& p = AddCharacter<TestPlayer>({0, 0, 0});
    struct Case
    {
        Vector3 in;
        float expectedLength;
    };
    // Only directions longer than 1 are shortened: (1, 0, 1) drops from 1.41 to 1, while (0.3, 0,
    // 0.4) keeps its 0.5 so that a half-pushed stick walks slowly.
    for (const Case c :
         {Case{{1, 0, 1}, 1.0f}, Case{{0.3f, 0, 0.4f}, 0.5f}, Case{{0, 0, 0}, 0.0f}, Case{{-5, 0, 0}, 1.0f}})
    {
        p.SetMoveDirection(c.in);
        EXPECT_NEAR(p.GetMoveDirection().Length(), c.expectedLength, 1e-5f);
    }
    p.SetSpeed(-3.0f);
    EXPECT_EQ(p.GetSpeed(), 0.0f);
}

TEST_F(MotionCharacter, RunsAtFullSpeedDiagonallyAndStopsWhenReleased)
{
    BuildField(20, 20);
    TestPlayer& p = AddCharacter<TestPlayer>({2.5f, 0.0f, 2.5f});
    p.input = {1, 0, 1};
    m_Harness.StepSeconds(1.0f);
    EXPECT_TRUE(p.IsGrounded());
    EXPECT_NEAR(p.GetVelocity().Length(), 6.0f, 0.05f)
        << "a full diagonal runs at the speed, not 1.41 times it";
    EXPECT_NEAR(p.GetBody()->GetVelocity().Length() / p.GetSpeed(), 1.0f, 0.02f)
        << "the body reports the motion";
    const Vector3 forward = p.GetTransform().Forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 0.01f) << "turned toward the motion";
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 0.01f);
    // A resting character may float slightly above the floor; the tolerance accepts -0.01 to 0.05.
    EXPECT_NEAR(p.GetTransform().GetPosition().y, 0.02f, 0.03f);

    p.input = {0, 0, 0};
    // Three frames are 0.06 seconds, short enough to catch the character still slowing down.
    m_Harness.Step(3);
    const float slowing = p.GetBody()->GetVelocity().Length();
    EXPECT_GT(slowing, 0.5f) << "decelerates rather than stopping dead";
    EXPECT_LT(slowing, 6.0f);
    m_Harness.StepSeconds(0.5f);
    EXPECT_LT(p.GetBody()->GetVelocity().Length(), 1e-3f);
}

TEST_F(MotionCharacter, HooksRunInOrderAndPauseSkipsTurningAndAnimation)
{
    BuildField(10, 10);
    TestPlayer& p = AddCharacter<TestPlayer>({5.5f, 0.0f, 5.5f});
    m_Harness.Step(2);
    EXPECT_EQ(p.hooks, (std::vector<std::string>{"input", "animate", "input", "animate"}));
    // Drops the hooks from before the pause, so the counts below cover paused frames only.
    p.hooks.clear();
    p.SetPaused(true);
    p.input = {-1, 0, 0};
    const Quaternion before = p.GetTransform().GetRotation();
    m_Harness.StepSeconds(0.5f);
    EXPECT_EQ(p.hooks.front(), "input");
    EXPECT_EQ(std::count(p.hooks.begin(), p.hooks.end(), "animate"), 0);
    EXPECT_EQ(p.GetTransform().GetRotation(), before);
    EXPECT_LT(p.GetTransform().GetPosition().x, 5.0f) << "a paused character still moves";
}

TEST_F(MotionCharacter, LandsOnTheGroundAndFallsThroughATileTurnedTrigger)
{
    BuildField(5, 5);
    TestPlayer& p = AddCharacter<TestPlayer>({2.5f, 1.0f, 2.5f});
    m_Harness.StepSeconds(1.0f);
    ASSERT_TRUE(p.IsGrounded());
    EXPECT_NEAR(p.GetTransform().GetPosition().y, 0.02f, 0.03f);

    // Entry 12 is the tile under (2.5, 2.5). Only the collider changes, as no navigation is
    // involved.
    m_Tiles[2 * 5 + 2]->SetTrigger(true);
    m_Harness.StepSeconds(1.0f);
    EXPECT_FALSE(p.IsGrounded());
    EXPECT_LT(p.GetTransform().GetPosition().y, -2.0f);
    EXPECT_LT(p.GetBody()->GetVelocity().y, -5.0f);
}

TEST_F(MotionCharacter, WallsStopAndDeflectTheCharacter)
{
    BuildField(10, 10);
    SceneObject& wall = GetScene().CreateObject("wall");
    wall.GetTransform().SetPosition({6.0f, 1.0f, 5.0f});
    wall.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 10.0f});
    TestPlayer& p = AddCharacter<TestPlayer>({2.5f, 0.0f, 2.5f});
    // The wall's near face is at x = 5.5, and the capsule's radius of 0.35 stops its centre near
    // 5.15. The sideways share of the speed is about 1.2 units per second, enough to carry z from
    // 2.5 past 4 in two seconds if the wall does not hold it.
    p.input = {1, 0, 0.2f};
    m_Harness.StepSeconds(2.0f);
    const Vector3 pos = p.GetTransform().GetPosition();
    EXPECT_LT(pos.x, 5.5f - 0.35f + 0.01f) << "the capsule stays on its side of the wall";
    EXPECT_GT(pos.x, 5.0f);
    EXPECT_GT(pos.z, 4.0f) << "it slides along the wall";
}

TEST_F(MotionAgent, AgentReachesItsDestinationAndBrakes)
{
    BuildField(12, 12);
    auto& ai = AddAgentCharacter({0.5f, 0.0f, 0.5f});
    NavAgent& agent = *ai.GetAgent();
    ASSERT_TRUE(agent.SetDestination({10.5f, 0, 8.5f}));
    // Starts above the running speed, so the minimum is lowered by the first sample taken within
    // the last half unit.
    float nearEndSpeed = 10.0f;
    const bool arrived = m_Harness.StepUntil(
        [&]
        {
            if (agent.GetRemainingDistance() < 0.5f)
            {
                nearEndSpeed = std::min(nearEndSpeed, ai.GetVelocity().Length());
            }
            return agent.GetRemainingDistance() < 0.2f;
        },
        600);
    ASSERT_TRUE(arrived);
    EXPECT_LT(nearEndSpeed, 0.6f * 5.0f) << "automatic braking slows it before the end";
    m_Harness.StepSeconds(1.0f);
    EXPECT_LT(agent.GetRemainingDistance(), 0.01f);
    EXPECT_LT(ai.GetVelocity().Length(), 1e-3f);
    EXPECT_NEAR(ai.GetTransform().GetPosition().y, 0.02f, 0.03f);
}

TEST_F(MotionAgent, AgentRoutesAroundAHoleThatAppearsMidWalkWithoutFalling)
{
    BuildField(14, 5);
    auto& ai = AddAgentCharacter({0.5f, 0.0f, 2.5f});
    NavAgent& agent = *ai.GetAgent();
    ASSERT_TRUE(agent.SetDestination({13.5f, 0, 2.5f}));
    m_Harness.StepSeconds(0.6f);
    // Makes sure the agent is still short of column 7, so the hole opens ahead of it and not under
    // it.
    ASSERT_LT(ai.GetTransform().GetPosition().x, 6.0f);
    // Closes rows 1 to 3 of column 7 and leaves rows 0 and 4 as the ways round.
    Carve(7, 2);
    Carve(7, 1);
    Carve(7, 3);
    bool overHole = false;
    const bool arrived = m_Harness.StepUntil(
        [&]
        {
            // Collected while walking, since the final position would not show a hole crossed on
            // the way.
            overHole = overHole || OverHole(ai.GetTransform().GetPosition());
            return agent.GetRemainingDistance() < 0.2f;
        },
        900);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(overHole);
    EXPECT_GT(ai.GetTransform().GetPosition().y, -0.1f) << "never fell";
}

TEST_F(MotionAgent, AgentSentIntoAHoleStopsAtItsEdge)
{
    BuildField(8, 8);
    Carve(5, 5);
    auto& ai = AddCharacter<AgentCharacterController>({0.5f, 0.0f, 0.5f});
    NavAgent& agent = *ai.GetAgent();
    m_Harness.Step();
    // The target lies inside the carved cell, yet the call succeeds. The remaining distance runs
    // to the point the agent can reach, which is why it can drop to zero while the agent stands on
    // solid ground.
    ASSERT_TRUE(agent.SetDestination({5.5f, 0, 5.6f}));
    ASSERT_TRUE(m_Harness.StepUntil([&] { return agent.GetRemainingDistance() < 0.2f; }, 600));
    m_Harness.StepSeconds(1.0f);
    EXPECT_LT(agent.GetRemainingDistance(), 0.01f);
    EXPECT_TRUE(ai.IsGrounded());
    EXPECT_GT(ai.GetTransform().GetPosition().y, -0.05f) << "stands on the edge, does not fall in";
}

TEST_F(MotionAgent, AgentTakesTheStoppingSettingsOnCreation)
{
    SceneObject& o = GetScene().CreateObject("ai");
    {
        // The braces end the scope before the agent is read, so both settings are made while the
        // component is still under construction.
        ConstructionScope scope(m_Harness.GetWorld());
        auto& ai = o.AddComponent<AgentCharacterController>();
        ai.SetStoppingDistance(1.5f);
        ai.SetAutoBraking(false);
    }
    NavAgent* agent = o.GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->GetStoppingDistance(), 1.5f);
    EXPECT_FALSE(agent->GetAutoBraking());
}

} // namespace

namespace
{

TEST_F(MotionCharacter, ClimbsLowStepsButNotWalls)
{
    BuildField(20, 4);
    struct Case
    {
        const char* name;
        float height;
        bool climbs;
    };
    for (const Case c : {Case{"kerb", 0.08f, true}, Case{"wall", 0.4f, false}})
    {
        SceneObject& step = GetScene().CreateObject(c.name);
        // Lifting the box by half its height rests it on the floor. It spans x from 5.5 to 6.5 and
        // the full depth of 4, so the player must go over it and cannot walk round.
        step.GetTransform().SetPosition({6.0f, c.height * 0.5f, 2.0f});
        step.AddComponent<BoxCollider>().SetSize({1.0f, c.height, 4.0f});
        TestPlayer& p = AddCharacter<TestPlayer>({2.5f, 0.0f, 2.0f});
        p.input = {1, 0, 0};
        // At 6 units per second this allows about 7 units, from 2.5 to well past the 7.0 checked
        // below.
        m_Harness.StepSeconds(1.2f);
        const Vector3 pos = p.GetTransform().GetPosition();
        if (c.climbs)
        {
            EXPECT_GT(pos.x, 7.0f) << c.name;
        }
        else
        {
            EXPECT_LT(pos.x, 5.5f) << c.name;
        }
        EXPECT_TRUE(p.IsGrounded()) << c.name;
        // The next case puts its obstacle and player in the same places, so both are removed and a
        // frame is run first.
        m_Harness.GetWorld().Destroy(step);
        m_Harness.GetWorld().Destroy(p.GetSceneObject());
        m_Harness.Step();
    }
}

} // namespace
