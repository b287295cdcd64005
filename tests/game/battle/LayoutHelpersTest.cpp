/*
 * Checks two helpers that prepare the battle scene: one switches off the renderer and collider of
 * the object it sits on, the other fills a grid with tiles and gives the player a share. Their
 * work is done by the end of the first harness step, so the tests build the scene, step once and
 * then look.
 */
#include "BattleFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleGroundGenerator.h"
#include "game/battle/GridGeometrySetup.h"

#include <gtest/gtest.h>

namespace
{

using BattleLayout = BattleFixture;

TEST_F(BattleLayout, TheGridShapeIsNeitherDrawnNorTouchedOnceStarted)
{
    engine::SceneObject& shape = harness.GetScene().CreateObject("shape");
    auto& renderer = shape.AddComponent<engine::MeshRenderer>();
    auto& volume = shape.AddComponent<engine::BoxCollider>();
    shape.AddComponent<GridGeometrySetup>();
    EXPECT_TRUE(renderer.IsEnabled());
    harness.Step();
    EXPECT_FALSE(renderer.IsEnabled());
    EXPECT_FALSE(volume.IsEnabled());
}

TEST_F(BattleLayout, TheSimpleGeneratorCoversEveryCellAndOwnsOnlyThePlayersHalf)
{
    engine::SceneObject* sides[2] = {nullptr, nullptr};
    {
        engine::ConstructionScope scope(World());
        engine::Scene& scene = harness.GetScene();
        sides[0] = &MakeSide(scene, "player", true);
        sides[1] = &MakeSide(scene, "opponent", false);
        auto& grid = scene.CreateObject("grid").AddComponent<engine::GridLayout>();
        grid.SetSize(3, 1);
        // The middle cell is hidden, which the generator must ignore: three cells still give three
        // tiles.
        ASSERT_TRUE(grid.SetVisibilityMask("#.#").IsOk());
        auto& generator = scene.CreateObject("generator").AddComponent<BattleGroundGenerator>();
        generator.m_GridLayout = &grid;
        generator.m_Player = sides[0];
        generator.m_Opponent = sides[1];
        generator.playerDataSO = Side(sides[0]).data;
        generator.opponentDataSO = Side(sides[1]).data;
    }
    harness.Step();
    std::vector<Ground*> tiles;
    harness.GetScene().FindComponents(tiles);
    ASSERT_EQ(tiles.size(), 3u) << "hidden cells too";
    // Half of three columns rounds down to one, so tile 0 alone goes to the player; the others
    // stay unowned, even on the opponent's side.
    EXPECT_EQ(tiles[0]->CurrentOwner(), sides[0]);
    EXPECT_EQ(tiles[1]->CurrentOwner(), nullptr);
    EXPECT_EQ(tiles[2]->CurrentOwner(), nullptr);
    EXPECT_FALSE(engine::GridLayout::FindIn(harness.GetScene())->GetShowCells());
}

} // namespace
