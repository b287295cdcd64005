#include "NavFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{

using nav_test::CrossesCell;
using nav_test::NavFixture;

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
    NavGridBuilder farRect({0, 0, 0}, 4, 4, 1.0f);
    farRect.AddWalkableRect({0.0f, 0.0f, 1e30f, 1.0f});
    NavGridBuilder nanRect({0, 0, 0}, 4, 4, 1.0f);
    nanRect.AddWalkableRect({std::nanf(""), 0.0f, std::nanf(""), 1.0f});
    const std::vector<Case> cases = {
        {"zero cell size", NavGridBuilder({0, 0, 0}, 4, 4, 0.0f), "cell size must be positive"},
        {"no cells", NavGridBuilder({0, 0, 0}, 0, 0, 1.0f), "no cells"},
        {"every cell hidden", allHidden, "no walkable cell"},
        {"too long", NavGridBuilder({0, 0, 0}, 140000, 1, 1.0f),
         "140000 x 1 cells need 4375 navigation tiles of 32 x 32 cells (at most 4096)"},
        {"a rectangle far away", farRect, "navigation tiles of 32 x 32 cells (at most 4096)"},
        {"a rectangle that is not a number", nanRect,
         "walkable rectangle 1 has a corner that is not a number"},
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
    ASSERT_TRUE(Mesh().SetCellWalkable(5, 1, false));
    ASSERT_TRUE(m_Harness.StepUntil([&] { return !agent.IsPathPending(); }, 10))
        << "the hole lies on the corridor: re-planned within a few frames";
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
    Mesh().SetReplanBudget(1 << 20); // every re-plan completes at once and shows in the count
    NavAgent& agent = AddAgent({0.5f, 0, 0.5f});
    ASSERT_TRUE(agent.SetDestination({19.5f, 0, 0.5f}));
    ASSERT_FALSE(agent.IsPathPending());
    const std::uint64_t first = Mesh().GetSearchCount();
    // A change's re-plan starts in the next frame (the change's own frame has paid for it).
    auto change = [this](int column, int row, bool walkable)
    {
        Mesh().SetCellWalkable(column, row, walkable);
        m_Harness.Step();
    };
    change(10, 15, false);
    EXPECT_EQ(Mesh().GetSearchCount(), first) << "carved far from the corridor";
    change(10, 15, true);
    EXPECT_EQ(Mesh().GetSearchCount(), first) << "restored far from the corridor";
    change(10, 0, false);
    EXPECT_EQ(Mesh().GetSearchCount(), first + 1) << "carved on the corridor";
    change(10, 0, true);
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
    Mesh().SetReplanBudget(64);
    m_Harness.Step();
    ASSERT_TRUE(Mesh().SetCellWalkable(8, 2, false));
    m_Harness.Step();
    EXPECT_FALSE(agent.IsPathPending()) << "mended within the next frame's budget";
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

namespace
{

// Keeps the most search iterations any frame spent, read after the surface's queue has run.
class BudgetWatch : public Component
{
public:
    void LateUpdate() override
    {
        last = NavMesh::Of(GetScene()).GetIterationsThisFrame();
        most = std::max(most, last);
    }
    int most = 0;
    int last = 0; ///< the latest frame's
};

// Carves a cell from its Update when armed, inside a frame as a bomb's tile does.
class CellCarver : public Component
{
public:
    void Update() override
    {
        if (armed)
        {
            armed = false;
            NavMesh::Of(GetScene()).SetCellWalkable(column, row, false);
        }
    }
    int column = 0;
    int row = 0;
    bool armed = false;
};

// A 30 × 9 field cut by a wall of holes at column 15 with two gaps, rows 4 and 0: the agent
// heads straight through the middle gap, which is then carved, so the way round is the far gap.
class NavAgentReplan : public NavFixture
{
protected:
    NavAgent& WalkTowardTheGap()
    {
        BuildGrid(30, 9);
        for (int r = 1; r < 9; ++r)
        {
            if (r != 4)
            {
                Mesh().SetCellWalkable(15, r, false);
            }
        }
        NavAgent& agent = AddAgent({0.5f, 0, 4.5f});
        EXPECT_TRUE(agent.SetDestination({29.5f, 0, 4.5f}));
        EXPECT_FALSE(agent.IsPathPending());
        m_Harness.Step(60); // about four cells along
        return agent;
    }
    bool NeverInside(NavAgent& agent, int column, int row, int frames, int& pendingFrames)
    {
        bool inside = false;
        pendingFrames = 0;
        m_Harness.StepUntil(
            [&]
            {
                const Vector3 p = agent.GetTransform().GetPosition();
                inside = inside || CrossesCell(p, p, column, row);
                pendingFrames += agent.IsPathPending() ? 1 : 0;
                return agent.GetRemainingDistance() < 0.2f;
            },
            frames);
        return !inside;
    }
};

TEST_F(NavAgentReplan, ARePlanIsSlicedOverFramesWhileTheOldCorridorIsFollowed)
{
    NavAgent& agent = WalkTowardTheGap();
    Mesh().SetSearchBudget(4096);
    Mesh().SetReplanBudget(8);
    BudgetWatch& watch = agent.GetSceneObject().AddComponent<BudgetWatch>();
    m_Harness.Step();
    const Vector3 before = agent.GetTransform().GetPosition();
    ASSERT_TRUE(Mesh().SetCellWalkable(15, 4, false));
    EXPECT_LE(Mesh().GetIterationsThisFrame(), 8) << "the carve itself spends no more than the re-plan share";
    ASSERT_TRUE(agent.IsPathPending()) << "the way round opens far more polygons than one share";
    EXPECT_TRUE(agent.HasPath()) << "the part before the hole is still followed";
    // The part still followed (to the middle of cell 14) plus the straight line on to the old
    // end: finite, and never less than half a cell.
    const float remaining = agent.GetRemainingDistance();
    EXPECT_NEAR(remaining, (14.5f - before.x) + 15.0f, 0.05f);
    int firstFrames = 0;
    for (int i = 0; i < 3; ++i)
    {
        m_Harness.Step();
        firstFrames += agent.IsPathPending() ? 1 : 0;
    }
    EXPECT_GT(agent.GetTransform().GetPosition().x, before.x + 0.1f) << "kept walking while the re-plan runs";
    int pendingFrames = 0;
    EXPECT_TRUE(NeverInside(agent, 15, 4, 1200, pendingFrames));
    EXPECT_LT(agent.GetRemainingDistance(), 0.2f) << "arrived round by the far gap";
    EXPECT_GT(firstFrames + pendingFrames, 3) << "the re-plan took several frames";
    EXPECT_LE(watch.most, 8) << "no frame spent more than the re-plan share";
}

// The frame of a change pays for the ground's update: the mending search waits for the next
// frame, while the hole is kept out of the corridor at once.
TEST_F(NavAgentReplan, AChangesOwnFrameRunsNoRePlanAndTheNextMendsTheCorridor)
{
    BuildGrid(40, 5);
    Mesh().SetCellWalkable(20, 2, false); // no straight way: the corridor is a searched one
    NavAgent& agent = AddAgent({0.5f, 0, 2.5f});
    ASSERT_TRUE(agent.SetDestination({39.5f, 0, 2.5f}));
    ASSERT_FALSE(agent.IsPathPending());
    Mesh().SetReplanBudget(64); // room for the local mend in one frame
    BudgetWatch& watch = agent.GetSceneObject().AddComponent<BudgetWatch>();
    CellCarver& carver = agent.GetSceneObject().AddComponent<CellCarver>();
    m_Harness.Step();
    carver.column = 8;
    carver.row = 2;
    carver.armed = true;
    m_Harness.Step();
    EXPECT_EQ(watch.last, 0) << "no search iterations in the carve's frame";
    ASSERT_TRUE(agent.IsPathPending());
    auto avoidsTheHole = [&agent]
    {
        const std::vector<Vector3>& corners = agent.GetCorners();
        for (std::size_t i = 1; i < corners.size(); ++i)
        {
            if (CrossesCell(corners[i - 1], corners[i], 8, 2))
            {
                return false;
            }
        }
        return !corners.empty();
    };
    EXPECT_TRUE(avoidsTheHole()) << "the corridor is cut before the hole at once";
    m_Harness.Step();
    EXPECT_GT(watch.last, 0);
    EXPECT_FALSE(agent.IsPathPending()) << "mended in the next frame";
    EXPECT_TRUE(avoidsTheHole());
    EXPECT_NEAR(agent.GetCorners().back().x, 39.5f, 1e-3f);
}

TEST_F(NavAgentReplan, AnArrivalTestWaitsForTheRePlanAfterAHole)
{
    // Whatever the position while the re-plan runs, the remaining distance stays above the
    // arrival distance until the new path is there.
    NavAgent& agent = WalkTowardTheGap();
    Mesh().SetReplanBudget(1);
    ASSERT_TRUE(Mesh().SetCellWalkable(15, 4, false));
    float least = std::numeric_limits<float>::infinity();
    m_Harness.StepUntil(
        [&]
        {
            if (agent.IsPathPending())
            {
                least = std::min(least, agent.GetRemainingDistance());
            }
            return !agent.IsPathPending();
        },
        2000);
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_GE(least, 0.5f) << "half a cell at least, so remaining < 0.2 never reads as arrived";
}

TEST_F(NavAgentReplan, ARestoreKeepsTheOldPathsLengthUntilTheShorterWayIsReady)
{
    BuildGrid(20, 3);
    Mesh().SetCellWalkable(10, 1, false);
    NavAgent& agent = AddAgent({0.5f, 0, 1.5f});
    ASSERT_TRUE(agent.SetDestination({19.5f, 0, 1.5f}));
    ASSERT_FALSE(agent.IsPathPending());
    Mesh().SetReplanBudget(1);
    const float before = agent.GetRemainingDistance();
    ASSERT_TRUE(Mesh().SetCellWalkable(10, 1, true));
    ASSERT_TRUE(agent.IsPathPending());
    EXPECT_NEAR(agent.GetRemainingDistance(), before, 1e-4f)
        << "the old path, still walkable, is an upper bound";
    float walked = 0.0f;
    Vector3 last = agent.GetTransform().GetPosition();
    ASSERT_TRUE(m_Harness.StepUntil(
        [&]
        {
            walked += Vector3::Distance(last, agent.GetTransform().GetPosition());
            last = agent.GetTransform().GetPosition();
            return !agent.IsPathPending();
        },
        200));
    EXPECT_LE(agent.GetRemainingDistance() + walked, before + 1e-3f) << "the new way is no longer";
}

TEST_F(NavAgentReplan, AHoleCutWhileASearchRunsIsKeptOutOfItsPath)
{
    // The search for a new destination is not restarted by a carve behind its front; the path
    // it comes back with is checked against the hole and mended.
    BuildGrid(40, 5);
    Mesh().SetCellWalkable(20, 2, false); // no straight way: a real search
    NavAgent& agent = AddAgent({0.5f, 0, 2.5f});
    Mesh().SetSearchBudget(2);
    m_Harness.Step();
    ASSERT_TRUE(agent.SetDestination({39.5f, 0, 2.5f}));
    m_Harness.Step(5); // the search has opened the first cells of the row
    ASSERT_TRUE(agent.IsPathPending());
    ASSERT_TRUE(Mesh().SetCellWalkable(3, 2, false));
    EXPECT_EQ(agent.GetRemainingDistance(), std::numeric_limits<float>::infinity())
        << "a path for a new destination is still a fresh one";
    Mesh().SetSearchBudget(256);
    int pendingFrames = 0;
    EXPECT_TRUE(NeverInside(agent, 3, 2, 1500, pendingFrames));
    EXPECT_LT(agent.GetRemainingDistance(), 0.2f);
    EXPECT_NEAR(agent.GetTransform().GetPosition().x, 39.5f, 0.2f);
}

} // namespace
