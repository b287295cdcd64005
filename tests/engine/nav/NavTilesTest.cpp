// A surface cut into several navigation tiles answers like the same surface in one tile: paths
// over tile borders, holes on border cells, nearest points on a border.
#include "NavFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace
{

using nav_test::CrossesCell;
using nav_test::NavFixture;

// The same 20 × 20 field twice: in one tile, and in tiles of 8 × 8 cells (borders after cells
// 7 and 15 along both axes).
class NavTileBorders : public ::testing::Test
{
protected:
    static constexpr int kSide = 20;
    static constexpr int kTile = 8;

    void SetUp() override { Rebuild(); }
    // Both surfaces anew, without holes.
    void Rebuild()
    {
        NavGridBuilder layout({0, 0, 0}, kSide, kSide, 1.0f);
        ASSERT_TRUE(One().Build(layout).IsOk());
        layout.SetTileSide(kTile);
        ASSERT_TRUE(Tiled().Build(layout).IsOk());
        ASSERT_EQ(Tiled().GetPolygonCount(), One().GetPolygonCount());
    }
    NavMesh& One() { return NavMesh::Of(m_One.GetScene()); }
    NavMesh& Tiled() { return NavMesh::Of(m_Tiled.GetScene()); }
    void Carve(const std::vector<std::pair<int, int>>& holes)
    {
        for (const auto& [c, r] : holes)
        {
            ASSERT_TRUE(One().SetCellWalkable(c, r, false));
            ASSERT_TRUE(Tiled().SetCellWalkable(c, r, false));
        }
    }

    engine::testing::Harness m_One;
    engine::testing::Harness m_Tiled;
};

float Length(const std::vector<Vector3>& corners)
{
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
    {
        total += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return total;
}

TEST_F(NavTileBorders, PathsOverBordersMatchPathsInOneTile)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> holes;
        Vector3 from;
        Vector3 to;
    };
    std::vector<std::pair<int, int>> wall; // along the border's east side, one gap at row 12
    for (int r = 0; r < kSide; ++r)
    {
        if (r != 12)
        {
            wall.emplace_back(8, r);
        }
    }
    const std::vector<Case> cases = {
        {"straight over four tiles", {}, {0.5f, 0, 0.5f}, {19.5f, 0, 18.5f}},
        {"along a border line", {}, {8.0f, 0, 0.5f}, {8.0f, 0, 19.5f}},
        {"around a hole east of a border", {{8, 5}}, {6.5f, 0, 5.5f}, {10.5f, 0, 5.5f}},
        {"around a hole west of a border", {{7, 5}}, {5.5f, 0, 5.5f}, {9.5f, 0, 5.5f}},
        {"through the one gap of a wall on a border", wall, {2.5f, 0, 2.5f}, {15.5f, 0, 2.5f}},
        {"around holes where four tiles meet", {{7, 7}, {8, 8}, {7, 8}, {8, 7}}, {5.5f, 0, 5.5f}, {10.5f, 0, 10.5f}},
        {"into a hole on a border cell", {{8, 3}}, {1.5f, 0, 3.5f}, {8.5f, 0, 3.6f}},
        {"to a point off the surface beside a border", {}, {1.5f, 0, 1.5f}, {16.0f, 0, -30.0f}},
    };
    for (const Case& c : cases)
    {
        Rebuild();
        Carve(c.holes);
        std::vector<Vector3> one;
        std::vector<Vector3> tiled;
        const NavPathStatus status = One().CalculatePath(c.from, c.to, one);
        ASSERT_EQ(Tiled().CalculatePath(c.from, c.to, tiled), status) << c.name;
        ASSERT_NE(status, NavPathStatus::Invalid) << c.name;
        // Equally short cell corridors tie, and tiles change the order Detour meets them in: the
        // string-pulled lengths may differ a little, never by a detour.
        EXPECT_NEAR(Length(tiled), Length(one), 0.05f * Length(one)) << c.name;

        ASSERT_FALSE(tiled.empty()) << c.name;
        EXPECT_NEAR(Vector3::Distance(tiled.back(), one.back()), 0.0f, 1e-4f) << c.name;
        for (std::size_t i = 1; i < tiled.size(); ++i)
        {
            for (const auto& [hc, hr] : c.holes)
            {
                EXPECT_FALSE(CrossesCell(tiled[i - 1], tiled[i], hc, hr)) << c.name << " crosses " << hc << "," << hr;
            }
        }
    }
}

TEST_F(NavTileBorders, NearestPointsOnABorderMatchOneTile)
{
    Carve({{8, 3}, {7, 10}, {15, 15}, {16, 16}});
    const Vector3 points[] = {
        {8.0f, 0, 0.5f},   // on a border line
        {8.0f, 0, 8.0f},   // where four tiles meet
        {8.5f, 0, 3.5f},   // in a hole just east of a border
        {7.9f, 0, 10.5f},  // in a hole just west of a border
        {16.0f, 0, 16.0f}, // the corner two border holes share
        {8.0f, 0, -3.0f},  // off the surface, facing a border
        {25.0f, 0, 16.0f}, // off the surface on the far side
    };
    for (const Vector3& p : points)
    {
        Vector3 one;
        Vector3 tiled;
        ASSERT_TRUE(One().SamplePosition(p, one)) << p.x << "," << p.z;
        ASSERT_TRUE(Tiled().SamplePosition(p, tiled)) << p.x << "," << p.z;
        EXPECT_NEAR(Vector3::Distance(one, tiled), 0.0f, 1e-4f) << p.x << "," << p.z;
        EXPECT_TRUE(Tiled().IsWalkableAt(tiled)) << p.x << "," << p.z;
    }
}

using NavTiledAgents = NavFixture;

TEST_F(NavTiledAgents, AgentCrossesTileBordersAroundAHoleCarvedOnOne)
{
    BuildGrid(24, 3, 4); // tiles of 4 × 4: borders after every fourth column
    NavAgent& agent = AddAgent({0.5f, 0, 1.5f});
    ASSERT_TRUE(agent.SetDestination({23.5f, 0, 1.5f}));
    m_Harness.Step(30); // about two cells along the middle row
    ASSERT_TRUE(Mesh().SetCellWalkable(8, 1, false)); // the first cell after a border, on the corridor
    bool steppedIntoHole = false;
    const bool arrived = m_Harness.StepUntil(
        [&]
        {
            const Vector3 p = agent.GetTransform().GetPosition();
            steppedIntoHole = steppedIntoHole || CrossesCell(p, p, 8, 1);
            return agent.GetRemainingDistance() < 0.2f;
        },
        900);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(steppedIntoHole);
    EXPECT_NEAR(agent.GetTransform().GetPosition().x, 23.5f, 0.2f);
}

TEST_F(NavTiledAgents, AFieldOfMoreCellsThanATileNumbersIsCrossedWhole)
{
    // 200 × 200 cells, 40000 polygons: one Detour tile cannot link polygons numbered past
    // 32766, and when such a field was one tile its far rows were out of reach.
    BuildGrid(200, 200);
    std::vector<Vector3> corners;
    ASSERT_EQ(Mesh().CalculatePath({0.5f, 0, 0.5f}, {199.5f, 0, 199.5f}, corners), NavPathStatus::Complete);
    EXPECT_EQ(corners.size(), 2u) << "open ground: one straight segment";
    Vector3 nearest;
    ASSERT_TRUE(Mesh().SamplePosition({199.5f, 0, 250.0f}, nearest));
    EXPECT_NEAR(nearest.z, 200.0f, 1e-3f);
}

TEST_F(NavTiledAgents, ALevelOf256By256TilesBuildsAndIsCrossed)
{
    // The largest field a level file may hold, with a platform four cells deep behind each end:
    // 256 × 264 cells, past what one tile can number, in 72 tiles.
    NavGridBuilder layout({-128.0f, 0, -128.0f}, 256, 256, 1.0f);
    layout.AddWalkableRect({-128.0f, -132.0f, 128.0f, -128.0f});
    layout.AddWalkableRect({-128.0f, 128.0f, 128.0f, 132.0f});
    const Status built = Mesh().Build(layout);
    ASSERT_TRUE(built.IsOk()) << built.Error();
    EXPECT_EQ(Mesh().GetPolygonCount(), 256 * 264);
    for (int c = -128; c < 128; ++c)
    {
        if (c != 100)
        {
            Mesh().SetCellWalkable(c + 128, 130, false); // a wall across the middle tile row, one gap
        }
    }
    std::vector<Vector3> corners;
    ASSERT_EQ(Mesh().CalculatePath({-127.5f, 0, -131.5f}, {-127.5f, 0, 131.5f}, corners), NavPathStatus::Complete);
    EXPECT_NEAR(corners.back().z, 131.5f, 1e-3f);
    bool throughGap = false;
    for (std::size_t i = 1; i < corners.size(); ++i)
    {
        throughGap = throughGap || (corners[i].x > 99.9f && corners[i].x < 101.1f && corners[i].z > 1.9f &&
                                    corners[i].z < 3.1f);
        for (int x = 90; x < 100; ++x)
        {
            EXPECT_FALSE(CrossesCell(corners[i - 1], corners[i], x, 2)) << "through the wall at " << x;
        }
    }
    EXPECT_TRUE(throughGap);
    NavAgent& agent = AddAgent({127.5f, 0, 131.5f});
    Mesh().SetSearchBudget(1 << 20);
    ASSERT_TRUE(agent.SetDestination({-127.5f, 0, -131.5f}));
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.GetPathStatus(), NavPathStatus::Complete);
    EXPECT_GT(agent.GetRemainingDistance(), 360.0f);
}

} // namespace
