#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{

// Moves its object toward the agent's steering target at a fixed speed, like a simple mover.
class TestMover : public Component
{
public:
    void Update() override
    {
        NavAgent* agent = GetComponent<NavAgent>();
        if (!agent || !agent->HasPath() || agent->IsPathPending())
        {
            return;
        }
        const float remaining = agent->GetRemainingDistance();
        const Vector3 pos = GetTransform().GetPosition();
        Vector3 to = agent->GetSteeringTarget() - pos;
        to.y = 0.0f;
        const float step = std::min({speed * Time().DeltaTime(), remaining, to.Length()});
        if (step > 0.0f)
        {
            GetTransform().SetPosition(pos + to.Normalized() * step);
        }
    }
    float speed = 4.0f;
};

// True when a segment crosses the open square of cell (cx, cz) of size 1.
bool CrossesCell(Vector3 a, Vector3 b, int cx, int cz)
{
    for (int i = 1; i < 100; ++i)
    {
        const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / 100.0f);
        if (p.x > static_cast<float>(cx) + 0.01f && p.x < static_cast<float>(cx + 1) - 0.01f &&
            p.z > static_cast<float>(cz) + 0.01f && p.z < static_cast<float>(cz + 1) - 0.01f)
        {
            return true;
        }
    }
    return false;
}

class NavFixture : public ::testing::Test
{
protected:
    NavMesh& Mesh() { return NavMesh::Of(m_Harness.GetScene()); }
    void BuildGrid(int columns, int rows)
    {
        NavGridBuilder layout({0, 0, 0}, columns, rows, 1.0f);
        ASSERT_TRUE(Mesh().Build(layout).IsOk());
    }
    NavAgent& AddAgent(Vector3 at)
    {
        SceneObject& o = m_Harness.GetScene().CreateObject("agent");
        o.GetTransform().SetPosition(at);
        NavAgent& agent = o.AddComponent<NavAgent>();
        o.AddComponent<TestMover>();
        return agent;
    }
    bool CellWalkableUnder(Vector3 p)
    {
        int c = 0;
        int r = 0;
        return Mesh().FindCell(p, c, r) && Mesh().IsCellWalkable(c, r);
    }

    engine::testing::Harness m_Harness;
};

using NavMeshSurface = NavFixture;
using NavAgentPaths = NavFixture;

TEST_F(NavMeshSurface, BuildRejectsLayoutsItCannotHold)
{
    struct Case
    {
        const char* name;
        NavGridBuilder layout;
        const char* message;
    };
    NavGridBuilder allHidden({0, 0, 0}, 2, 2, 1.0f);
    allHidden.SetVisibleMask({false, false, false, false});
    const std::vector<Case> cases = {
        {"zero cell size", NavGridBuilder({0, 0, 0}, 4, 4, 0.0f), "cell size must be positive"},
        {"no cells", NavGridBuilder({0, 0, 0}, 0, 0, 1.0f), "no cells"},
        {"every cell hidden", allHidden, "no walkable cell"},
        {"too wide", NavGridBuilder({0, 0, 0}, 20000, 1, 1.0f), "exceed one navigation tile"},
        {"too many cells", NavGridBuilder({0, 0, 0}, 300, 300, 1.0f), "exceed one navigation tile"},
    };
    for (const Case& c : cases)
    {
        const Status s = Mesh().Build(c.layout);
        ASSERT_FALSE(s.IsOk()) << c.name;
        EXPECT_NE(s.Error().find(c.message), std::string::npos) << c.name << ": " << s.Error();
        EXPECT_NE(s.Error().find("navigation grid"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(Mesh().IsBuilt());
}

TEST_F(NavMeshSurface, LayoutTakesTheVisibleMaskAndPlatforms)
{
    NavGridBuilder layout({10, 0, 20}, 3, 2, 2.0f);
    layout.SetVisibleMask({true, false, true, true, true, true});
    layout.AddWalkableRect({4.0f, 21.0f, 9.9f, 22.5f}); // three cells west of the grid, row 0
    ASSERT_TRUE(Mesh().Build(layout).IsOk());
    EXPECT_EQ(Mesh().GetPolygonCount(), 5 + 3);
    int c = 0;
    int r = 0;
    ASSERT_TRUE(Mesh().FindCell({5.0f, 0, 21.0f}, c, r));
    EXPECT_EQ(c, -3);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(Mesh().FindCell({13.0f, 0, 21.0f}, c, r)) << "hidden grid cell";
    // The platform joins the grid: a path from it to the far corner is complete.
    std::vector<Vector3> corners;
    EXPECT_EQ(Mesh().CalculatePath({5.0f, 0, 21.0f}, {15.0f, 0, 23.0f}, corners), NavPathStatus::Complete);
}

TEST_F(NavMeshSurface, PathsTurnAtHoleCornersWithoutCrossingThem)
{
    BuildGrid(3, 3);
    ASSERT_TRUE(Mesh().SetCellWalkable(1, 1, false));
    std::vector<Vector3> corners;
    ASSERT_EQ(Mesh().CalculatePath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, corners), NavPathStatus::Complete);
    ASSERT_EQ(corners.size(), 3u) << "start, one hole corner, end";
    const bool atCorner =
        (std::fabs(corners[1].x - 1.0f) < 1e-3f && std::fabs(corners[1].z - 2.0f) < 1e-3f) ||
        (std::fabs(corners[1].x - 2.0f) < 1e-3f && std::fabs(corners[1].z - 1.0f) < 1e-3f);
    EXPECT_TRUE(atCorner) << corners[1].x << "," << corners[1].z;
    for (std::size_t i = 1; i < corners.size(); ++i)
    {
        EXPECT_FALSE(CrossesCell(corners[i - 1], corners[i], 1, 1));
    }
    // Without the hole the path is one straight segment.
    ASSERT_TRUE(Mesh().SetCellWalkable(1, 1, true));
    ASSERT_EQ(Mesh().CalculatePath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, corners), NavPathStatus::Complete);
    EXPECT_EQ(corners.size(), 2u);
}

TEST_F(NavMeshSurface, PointsOnTheEdgeOfAHoleStandOnTheWalkableSide)
{
    BuildGrid(3, 3);
    ASSERT_TRUE(Mesh().SetCellWalkable(1, 1, false));
    struct Case
    {
        Vector3 point;
        bool walkable;
    };
    // Path corners lie exactly on such edges, so an agent that reached one must still find a
    // polygon under it, whichever side the rounding favours.
    const Case cases[] = {
        {{1.0f, 0, 1.5f}, true},  // hole on the + side of the edge
        {{1.5f, 0, 1.0f}, true},  // hole on the + side along z
        {{1.0f, 0, 1.0f}, true},  // corner shared with three walkable cells
        {{2.0f, 0, 1.5f}, true},  // hole on the − side: the + cell is walkable anyway
        {{1.5f, 0, 1.5f}, false}, // inside the hole
        {{1.01f, 0, 1.5f}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Mesh().IsWalkableAt(c.point), c.walkable) << c.point.x << "," << c.point.z;
    }
}

TEST_F(NavMeshSurface, DestinationsInHolesOrOffTheSurfaceEndAtTheNearestWalkablePoint)
{
    BuildGrid(5, 5);
    Mesh().SetCellWalkable(2, 2, false);
    for (int r = 0; r < 5; ++r)
    {
        Mesh().SetCellWalkable(4, r, false); // column 4 cut off... except we restore one island cell below
    }
    Mesh().SetCellWalkable(4, 4, true);
    Mesh().SetCellWalkable(3, 4, false); // cell (4,4) is now an island
    struct Case
    {
        const char* name;
        Vector3 to;
        NavPathStatus status;
        Vector3 end;
        float tolerance;
    };
    const std::vector<Case> cases = {
        {"inside a hole", {2.5f, 0, 2.6f}, NavPathStatus::Complete, {2.5f, 0, 3.0f}, 0.01f},
        {"far off the surface", {-50.0f, 0, 0.5f}, NavPathStatus::Complete, {0.0f, 0, 0.5f}, 0.01f},
        {"on a cut-off island", {4.5f, 0, 4.5f}, NavPathStatus::Partial, {4.0f, 0, 4.0f}, 1.01f},
    };
    std::vector<Vector3> corners;
    for (const Case& c : cases)
    {
        EXPECT_EQ(Mesh().CalculatePath({0.5f, 0, 0.5f}, c.to, corners), c.status) << c.name;
        ASSERT_FALSE(corners.empty()) << c.name;
        EXPECT_NEAR(corners.back().x, c.end.x, c.tolerance) << c.name;
        EXPECT_NEAR(corners.back().z, c.end.z, c.tolerance) << c.name;
    }
}

TEST_F(NavAgentPaths, AgentReachesItsDestination)
{
    BuildGrid(10, 10);
    NavAgent& agent = AddAgent({0.5f, 0, 0.5f});
    EXPECT_EQ(agent.GetRemainingDistance(), 0.0f) << "no destination yet";
    ASSERT_TRUE(agent.SetDestination({8.5f, 0, 6.5f}));
    EXPECT_FALSE(agent.IsPathPending()) << "a short search completes within the frame's budget";
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.GetRemainingDistance(), std::sqrt(64.0f + 36.0f), 1e-3f);
    ASSERT_TRUE(m_Harness.StepUntil([&] { return agent.GetRemainingDistance() < 0.2f; }, 600));
    m_Harness.Step(30);
    EXPECT_LT(agent.GetRemainingDistance(), 1e-3f);
    EXPECT_NEAR(agent.GetTransform().GetPosition().x, 8.5f, 1e-3f);
    EXPECT_NEAR(agent.GetTransform().GetPosition().z, 6.5f, 1e-3f);
}

TEST_F(NavAgentPaths, AgentRoutesAroundAHoleThatAppearsMidWalk)
{
    BuildGrid(10, 3);
    NavAgent& agent = AddAgent({0.5f, 0, 1.5f});
    ASSERT_TRUE(agent.SetDestination({9.5f, 0, 1.5f}));
    m_Harness.Step(30); // about two cells along the middle row
    const std::uint64_t searches = Mesh().GetSearchCount();
    ASSERT_TRUE(Mesh().SetCellWalkable(5, 1, false));
    EXPECT_EQ(Mesh().GetSearchCount(), searches + 1) << "the hole lies on the corridor: re-planned at once";
    for (std::size_t i = 1; i < agent.GetCorners().size(); ++i)
    {
        EXPECT_FALSE(CrossesCell(agent.GetCorners()[i - 1], agent.GetCorners()[i], 5, 1));
    }
    bool steppedIntoHole = false;
    const bool arrived = m_Harness.StepUntil(
        [&]
        {
            steppedIntoHole = steppedIntoHole || !CellWalkableUnder(agent.GetTransform().GetPosition());
            return agent.GetRemainingDistance() < 0.2f;
        },
        900);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(steppedIntoHole);
}

TEST_F(NavAgentPaths, AgentSentIntoAHoleStopsAtItsEdge)
{
    BuildGrid(6, 6);
    Mesh().SetCellWalkable(4, 4, false);
    NavAgent& agent = AddAgent({0.5f, 0, 0.5f});
    ASSERT_TRUE(agent.SetDestination({4.5f, 0, 4.5f}));
    ASSERT_TRUE(m_Harness.StepUntil([&] { return agent.GetRemainingDistance() < 0.2f; }, 600));
    m_Harness.Step(30);
    EXPECT_LT(agent.GetRemainingDistance(), 1e-3f);
    const Vector3 p = agent.GetTransform().GetPosition();
    EXPECT_FALSE(CrossesCell(p, p, 4, 4)) << p.x << "," << p.z << " is inside the hole";
    EXPECT_NEAR(std::min(std::fabs(p.x - 4.0f), std::fabs(p.z - 4.0f)), 0.0f, 1e-3f) << "on the hole's edge";
}

TEST_F(NavAgentPaths, ReportsPendingAndUnreachablePaths)
{
    BuildGrid(60, 60);
    NavAgent& agent = AddAgent({0.5f, 0, 0.5f});
    Mesh().SetSearchBudget(16);
    m_Harness.Step();                     // the frame's budget is fresh from now on
    Mesh().SetCellWalkable(30, 0, false); // no straight way: a real search
    ASSERT_TRUE(agent.SetDestination({59.5f, 0, 0.5f}));
    EXPECT_TRUE(agent.IsPathPending());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.GetRemainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_LE(Mesh().GetIterationsThisFrame(), 16);
    ASSERT_TRUE(m_Harness.StepUntil([&] { return !agent.IsPathPending(); }, 200));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.GetRemainingDistance(), 59.0f);

    // An agent far from the surface has no path.
    NavAgent& lost = AddAgent({0.5f, -40.0f, 200.0f});
    Mesh().SetSearchBudget(100000);
    ASSERT_TRUE(lost.SetDestination({10.5f, 0, 10.5f}));
    EXPECT_FALSE(lost.IsPathPending());
    EXPECT_FALSE(lost.HasPath());
    EXPECT_EQ(lost.GetPathStatus(), NavPathStatus::Invalid);
    EXPECT_EQ(lost.GetRemainingDistance(), std::numeric_limits<float>::infinity());
}

TEST_F(NavAgentPaths, ReplansOnlyWhenAChangedCellTouchesTheCorridor)
{
    BuildGrid(20, 20);
    NavAgent& agent = AddAgent({0.5f, 0, 0.5f});
    ASSERT_TRUE(agent.SetDestination({19.5f, 0, 0.5f}));
    ASSERT_FALSE(agent.IsPathPending());
    const std::uint64_t first = Mesh().GetSearchCount();
    Mesh().SetCellWalkable(10, 15, false);
    EXPECT_EQ(Mesh().GetSearchCount(), first) << "carved far from the corridor";
    Mesh().SetCellWalkable(10, 15, true);
    EXPECT_EQ(Mesh().GetSearchCount(), first) << "restored far from the corridor";
    Mesh().SetCellWalkable(10, 0, false);
    EXPECT_EQ(Mesh().GetSearchCount(), first + 1) << "carved on the corridor";
    Mesh().SetCellWalkable(10, 0, true);
    EXPECT_EQ(Mesh().GetSearchCount(), first + 2) << "restored next to the corridor that bends around it";
    EXPECT_EQ(agent.GetCorners().size(), 2u) << "straight again";
}

} // namespace

namespace
{

using NavAgentRepair = NavFixture;

TEST_F(NavAgentRepair, MendsTheCorridorLocallyAroundANewHole)
{
    BuildGrid(40, 5);
    Mesh().SetCellWalkable(20, 2, false); // the straight way is blocked: a real search
    NavAgent& agent = AddAgent({0.5f, 0, 2.5f});
    ASSERT_TRUE(agent.SetDestination({39.5f, 0, 2.5f}));
    ASSERT_FALSE(agent.IsPathPending());
    // A tight budget: a whole new search would take many frames, a local mend fits at once.
    Mesh().SetSearchBudget(64);
    m_Harness.Step();
    ASSERT_TRUE(Mesh().SetCellWalkable(8, 2, false));
    EXPECT_FALSE(agent.IsPathPending()) << "mended within the frame's budget";
    EXPECT_TRUE(agent.HasPath());
    const std::vector<Vector3>& corners = agent.GetCorners();
    for (std::size_t i = 1; i < corners.size(); ++i)
    {
        EXPECT_FALSE(CrossesCell(corners[i - 1], corners[i], 8, 2));
        EXPECT_FALSE(CrossesCell(corners[i - 1], corners[i], 20, 2));
    }
    EXPECT_NEAR(corners.back().x, 39.5f, 1e-3f) << "the kept rest still ends at the destination";
    EXPECT_LT(agent.GetRemainingDistance(), 42.0f);
}

} // namespace
