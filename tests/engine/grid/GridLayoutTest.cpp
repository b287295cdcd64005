/*
 * Checks a grid of cells laid out around a scene object: where the cells sit, which cell lies
 * under a point, which cells are shown and how a scene finds its grid. The tests share a rig of 4
 * columns by 2 rows on an object named "Battleground", and address cells by one row-major index.
 * Cell positions are read in local space or, by default, in world space.
 */
#include "engine/grid/GridLayout.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::GridLayout;
using engine::GridSpace;
using engine::Vector3;
using engine::testing::Harness;

void ExpectNear(Vector3 a, Vector3 b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class GridRig : public ::testing::Test
{
protected:
    GridRig()
    {
        // The scene inside h owns the component and grid only points to it, so the pointer is good
        // for as long as the harness lives.
        grid = &h.GetScene().CreateObject("Battleground").AddComponent<GridLayout>();
        grid->SetSize(4, 2);
        grid->SetCellSize({2, 1});
        grid->SetSpacing({0.5f, 0.5f});
    }
    Harness h;
    GridLayout* grid = nullptr;
};

TEST_F(GridRig, GridCellsComeInIndexOrderCentredOnTheObject)
{
    ASSERT_EQ(grid->GetCellCount(), 8);
    ASSERT_EQ(grid->GetCells().size(), 8u);
    // Index 5 is 1 × 4 + 1, so row 1, column 1.
    EXPECT_EQ(grid->GetCells()[5].column, 1);
    EXPECT_EQ(grid->GetCells()[5].row, 1);
    // 4 × 2.0 + 3 × 0.5 = 9.5 wide, 2 × 1.0 + 0.5 = 2.5 deep.
    ExpectNear(grid->GetCellPosition(0, GridSpace::Local), {-3.75f, 0, -0.75f}, "first cell");
    ExpectNear(grid->GetCellPosition(3, GridSpace::Local), {3.75f, 0, -0.75f}, "end of the first row");
    ExpectNear(grid->GetCellPosition(4, GridSpace::Local), {-3.75f, 0, 0.75f}, "next row along +Z");
    // Cell 6 is column 2 of row 1: x = -3.75 + 2 × 2.5 = 1.25.
    ExpectNear(grid->GetCellPosition(6, GridSpace::Local, 2.0f), {1.25f, 2, 0.75f},
               "elevation lifts along up");
}

TEST_F(GridRig, GridWorldPositionsFollowTheObject)
{
    grid->GetTransform().SetPositionAndRotation({10, 1, 0}, engine::Quaternion::Euler(0, 90, 0));
    // A quarter turn about up maps local +X to world -Z and local +Z to world +X.
    ExpectNear(grid->GetCellPosition(0), {10 - 0.75f, 1, 3.75f}, "rotated and moved");
    for (int i = 0; i < grid->GetCellCount(); ++i)
    {
        EXPECT_EQ(grid->GetCellAt(grid->GetCellPosition(i)), i) << "the cell under each centre";
    }
    EXPECT_EQ(grid->GetCellAt({10, 1, 100}), -1) << "outside";
    // Neighbouring centres are 2.5 apart and a cell reaches 1.0 from its centre, so the midpoint
    // at 1.25 falls in the 0.5 gap.
    const Vector3 gap = (grid->GetCellPosition(0) + grid->GetCellPosition(1)) * 0.5f;
    EXPECT_EQ(grid->GetCellAt(gap), -1) << "in the gap between cells";
}

TEST_F(GridRig, GridMaskSetsVisibilityInIndexOrder)
{
    // The spaces and the slash are not cells, and # and 1 show a cell while . and 0 hide it. Cells
    // 0, 1, 3, 5 and 6 are shown, which makes 5.
    ASSERT_TRUE(grid->SetVisibilityMask("##.# / 0110").IsOk());
    EXPECT_TRUE(grid->IsCellVisible(0));
    EXPECT_FALSE(grid->IsCellVisible(2));
    EXPECT_FALSE(grid->IsCellVisible(4));
    EXPECT_TRUE(grid->IsCellVisible(5));
    EXPECT_EQ(grid->GetVisibleCount(), 5);
    EXPECT_FALSE(grid->IsCellVisible(99));
    grid->SetCellVisible(4, true);
    EXPECT_TRUE(grid->GetCells()[4].visible);
}

TEST_F(GridRig, GridBadMasksFailByNameAndChangeNothing)
{
    // Starting from all shown makes a half-applied bad mask visible in the final count of 8.
    ASSERT_TRUE(grid->SetVisibilityMask("########").IsOk());
    const engine::Status shortMask = grid->SetVisibilityMask("###");
    ASSERT_FALSE(shortMask.IsOk());
    EXPECT_EQ(shortMask.Error(),
              "grid 'Battleground': visibility mask has 3 cells, the grid has 8 (4 columns × 2 rows)");
    // This mask has the right length, so only the character can fail it; positions count from 0.
    const engine::Status badChar = grid->SetVisibilityMask("####x###");
    ASSERT_FALSE(badChar.IsOk());
    EXPECT_NE(badChar.Error().find("character 'x' at position 4"), std::string::npos) << badChar.Error();
    EXPECT_EQ(grid->GetVisibleCount(), 8);
}

TEST_F(GridRig, GridResizingStartsAllVisibleAndFindInSkipsDisabledGrids)
{
    // With all cells hidden first, the 9 visible ones can only come from the resize.
    ASSERT_TRUE(grid->SetVisibilityMask("........").IsOk());
    grid->SetSize(3, 3);
    EXPECT_EQ(grid->GetVisibleCount(), 9);
    EXPECT_EQ(GridLayout::FindIn(h.GetScene()), grid);
    grid->SetShowCells(false);
    EXPECT_FALSE(grid->GetShowCells());
    grid->SetEnabled(false);
    EXPECT_EQ(GridLayout::FindIn(h.GetScene()), nullptr);
}

} // namespace
