/*
 * Builds draw lists from small scenes and checks which batches come out, in what order and with
 * what instance data. Scene objects with mesh renderers register with the RenderWorld, the builder
 * turns that list into batches, and the tests count instances or read batch flags. The fixture
 * keeps one builder and one list across builds, which the still-caster test depends on because the
 * builder remembers how long poses have held. Expected counts follow from the tile layouts, so a
 * change to the layout helper changes them too.
 */
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{

using namespace engine;

// A world with a render list, and helpers to lay tiles and count what a build submits.
class RenderFixture : public ::testing::Test
{
protected:
    RenderFixture() : render(harness.GetWorld().EmplaceService<RenderWorld>()) {}

    // A null material means the fixture's shared tileMat, so objects added without one can share
    // batches and all see changes made to it.
    SceneObject& Add(MeshId mesh, Vector3 pos, std::shared_ptr<Material> mat = nullptr)
    {
        SceneObject& o = harness.GetScene().CreateObject("Object");
        o.GetTransform().SetLocalPosition(pos);
        o.AddComponent<MeshRenderer>(mesh, mat ? mat : tileMat);
        return o;
    }

    // Lays w by h tiles row by row, x running fastest. Spacing scales only the index, so the first
    // tile is at x 0.5, z -3.5 whatever the spacing. At 1 the unit-wide tiles touch; at more than
    // 1 there are gaps.
    void Field(int w, int h, float spacing = 1.0f)
    {
        for (int z = 0; z < h; ++z)
        {
            for (int x = 0; x < w; ++x)
            {
                Add(MeshId::Tile, {static_cast<float>(x) * spacing + 0.5f, 0, static_cast<float>(z) * spacing - 3.5f});
            }
        }
    }

    // Instances per tile side over every batch of the tile mesh.
    std::map<FaceSide, std::size_t> TileSides(const DrawListOptions& options = {})
    {
        builder.Build(render, list, options);
        std::map<FaceSide, std::size_t> sides;
        const MeshData& tile = render.Meshes().Get(MeshId::Tile);
        for (const DrawBatch* b : list.Batches())
        {
            if (b->mesh == MeshId::Tile)
            {
                // A batch covers one part of a mesh, so its part index gives the side all its
                // instances show. Batches with the same side are added together.
                sides[tile.parts[b->part].side] += b->instances.size();
            }
        }
        return sides;
    }

    // The map is taken by mutable reference because indexing inserts a zero for a side that no
    // batch had.
    static std::size_t Walls(std::map<FaceSide, std::size_t>& s)
    {
        return s[FaceSide::East] + s[FaceSide::West] + s[FaceSide::North] + s[FaceSide::South];
    }

    // Members are initialised in this order. The harness must stay above render, whose initialiser
    // asks the harness's world for the service.
    engine::testing::Harness harness;
    RenderWorld& render;
    DrawListBuilder builder;
    DrawList list;
    std::shared_ptr<Material> tileMat = MakeMaterial("Tile", {0.3f, 0.6f, 1.0f, 1.0f});
};

TEST_F(RenderFixture, RenderCullingSubmitsOnlyTheOutlineOfAField)
{
    Field(4, 3);
    auto sides = TileSides();
    // All 12 tops stay. East and west walls survive once per row, giving 3 each, and north and
    // south once per column, giving 4 each.
    EXPECT_EQ(sides[FaceSide::Always], 12u);
    EXPECT_EQ(sides[FaceSide::East], 3u);
    EXPECT_EQ(sides[FaceSide::West], 3u);
    EXPECT_EQ(sides[FaceSide::North], 4u);
    EXPECT_EQ(sides[FaceSide::South], 4u);
    EXPECT_EQ(sides[FaceSide::Bottom], 0u);
}

TEST_F(RenderFixture, RenderCullingShowsTheWallsRoundAHole)
{
    Field(3, 3);
    std::vector<MeshRenderer*> all;
    harness.GetScene().FindComponents(all);
    // The centre tile (index 4) is destroyed: its renderer is switched off.
    all[4]->GetSceneObject().SetActive(false);
    auto sides = TileSides();
    EXPECT_EQ(sides[FaceSide::Always], 8u);
    // The outline of a 3 by 3 field has 12 walls, and each of the hole's four neighbours now shows
    // the wall that faces it.
    EXPECT_EQ(Walls(sides), 12u + 4u);
}

TEST_F(RenderFixture, RenderCullingKeepsEveryWallWhenTilesDoNotTouch)
{
    // Tiles are 1 wide, so a spacing of 1.1 leaves a gap of 0.1 and none hides another's wall: 9
    // tiles times 4 walls.
    Field(3, 3, 1.1f);
    auto sides = TileSides();
    EXPECT_EQ(Walls(sides), 36u);
}

TEST_F(RenderFixture, RenderCullingCanBeSwitchedOff)
{
    Field(3, 3);
    DrawListOptions all;
    // This switch governs undersides as well as walls, which is why 9 bottoms appear where the
    // default gives none.
    all.cullHiddenFaces = false;
    auto sides = TileSides(all);
    EXPECT_EQ(Walls(sides), 36u);
    EXPECT_EQ(sides[FaceSide::Bottom], 9u);
}

TEST_F(RenderFixture, RenderCullingIgnoresTilesOffTheLattice)
{
    Field(2, 1);
    // A tumbling copy over the first tile neither hides nor is hidden, and shows its underside.
    SceneObject& falling = Add(MeshId::Tile, {0.5f, 0, -3.5f});
    falling.GetTransform().SetLocalRotation(Quaternion::Euler(20, 0, 10));
    // A tile one step lower sits at another height: no neighbour either.
    Add(MeshId::Tile, {2.5f, -0.6f, -3.5f});
    // The level pair loses the two walls where its tiles meet, 8 less 2. The lower tile keeps all
    // four walls, but its underside stays hidden because it is not tilted.
    auto sides = TileSides();
    EXPECT_EQ(sides[FaceSide::Bottom], 1u);
    EXPECT_EQ(Walls(sides), 6u /* the pair */ + 4u /* tumbling */ + 4u /* lower */);
}

TEST_F(RenderFixture, RenderTileTopsOnlyDrawsFlatQuads)
{
    Field(5, 5);
    DrawListOptions tops;
    // Tiles are submitted with the flat TileTop mesh instead of Tile, so the whole field fits in
    // one batch of 25.
    tops.tileTopsOnly = true;
    builder.Build(render, list, tops);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0]->mesh, MeshId::TileTop);
    EXPECT_EQ(list.Batches()[0]->instances.size(), 25u);
}

TEST_F(RenderFixture, RenderBatchesGroupByMeshAndBlendWithOpaqueFirst)
{
    auto glow = MakeMaterial("Glow", {1, 1, 0, 1});
    glow->blend = BlendMode::Additive;
    auto glass = MakeMaterial("Glass", {1, 1, 1, 0.5f});
    glass->blend = BlendMode::Transparent;
    // The additive and transparent objects are added before the opaque bricks, so the expected
    // order cannot come from insertion order.
    Add(MeshId::Particle, {0, 1, 0}, glow);
    Add(MeshId::Sphere, {0, 1, 0}, glass);
    for (int i = 0; i < 50; ++i)
    {
        Add(MeshId::Brick, {static_cast<float>(i), 0, 0}, tileMat);
    }
    builder.Build(render, list);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0]->mesh, MeshId::Brick);
    EXPECT_EQ(list.Batches()[0]->instances.size(), 50u);
    EXPECT_TRUE(list.Batches()[0]->castsShadow);
    EXPECT_EQ(list.Batches()[1]->blend, BlendMode::Transparent);
    EXPECT_EQ(list.Batches()[2]->blend, BlendMode::Additive);
    EXPECT_FALSE(list.Batches()[2]->castsShadow);
    EXPECT_EQ(list.Batches()[2]->instances[0].params[3], 1.0f) << "particles face the camera";
}

// Characters and items are drawn before the ground they stand on (the depth test then skips
// the ground behind them); flat rings lie on the ground at its depth and come after it.
TEST_F(RenderFixture, RenderOpaqueBatchesDrawItemsBeforeTheGroundAndDecalsAfterIt)
{
    // The objects are added in an order unlike the expected one, so the result shows sorting by
    // the builder.
    Add(MeshId::Ring, {0, 0, 0});
    Add(MeshId::Tile, {0, 0, 0});
    Add(MeshId::Box, {3, 0, 0});
    Add(MeshId::Brick, {0, 0.2f, 0});
    Add(MeshId::Capsule, {1, 0, 0});
    builder.Build(render, list);
    std::vector<MeshId> order;
    for (const DrawBatch* b : list.Batches())
    {
        // One mesh can fill several batches in a row, one for each part, and these count once. A
        // mesh that came back later would be listed twice and fail the comparison.
        if (order.empty() || order.back() != b->mesh)
        {
            order.push_back(b->mesh);
        }
    }
    const std::vector<MeshId> expect{MeshId::Capsule, MeshId::Brick, MeshId::Box, MeshId::Tile, MeshId::Ring};
    EXPECT_EQ(order, expect);
}

TEST_F(RenderFixture, RenderCrackedBatchesHoldOnlyTheUpwardFacesOfDamagedMaterials)
{
    auto damaged = MakeMaterial("Damaged", {0.3f, 0.6f, 1.0f, 1.0f});
    damaged->damage = 0.5f;
    Add(MeshId::Tile, {0, 0, 0}, damaged);
    Add(MeshId::Tile, {5, 0, 0});
    builder.Build(render, list);
    const MeshData& tile = render.Meshes().Get(MeshId::Tile);
    std::size_t cracked = 0;
    for (const DrawBatch* b : list.Batches())
    {
        if (b->cracked)
        {
            // Counting instances rather than batches shows that the undamaged tile, which has a
            // top of its own, added nothing here.
            cracked += b->instances.size();
            EXPECT_TRUE(tile.parts[b->part].facesUp);
            // The material's damage reaches the instance in params[1].
            EXPECT_FLOAT_EQ(b->instances[0].params[1], 0.5f);
        }
    }
    EXPECT_EQ(cracked, 1u) << "the damaged tile's top alone";
}

// A caster counts as still once its pose has held for kStillFrames builds; the still casters'
// signature changes with any of their poses, whatever the renderers' order.
TEST_F(RenderFixture, RenderStillCastersAndTheirSignatureFollowTheirPoses)
{
    Field(3, 2);
    SceneObject& brick = Add(MeshId::Brick, {0, 0.2f, 0});
    // The loop runs kStillFrames + 1 times. After a move, the first build sees the new pose and
    // the rest let it hold long enough to count as still.
    auto buildQuiet = [&] {
        for (int i = 0; i <= DrawListBuilder::kStillFrames; ++i)
        {
            builder.Build(render, list);
        }
    };
    // After a single build no pose has held yet, so every caster is still counted as moving.
    builder.Build(render, list);
    EXPECT_FALSE(list.HasStillCasters());
    EXPECT_TRUE(list.HasMovingCasters());
    buildQuiet();
    ASSERT_TRUE(list.HasStillCasters());
    EXPECT_FALSE(list.HasMovingCasters());
    const std::uint64_t resting = list.StillSignature();
    builder.Build(render, list);
    // With nothing moved, another build must give the same signature, or whatever relies on it
    // would be redone each frame.
    EXPECT_EQ(list.StillSignature(), resting);

    brick.GetTransform().SetLocalPosition({2, 0.2f, 0});
    builder.Build(render, list);
    EXPECT_TRUE(list.HasMovingCasters()) << "a moved brick is moving again";
    // The moving brick is no longer among the still casters, so the signature changes at once,
    // before the brick settles in its new place.
    EXPECT_NE(list.StillSignature(), resting);
    buildQuiet();
    const std::uint64_t moved = list.StillSignature();
    EXPECT_NE(moved, resting);

    brick.GetTransform().SetLocalPosition({0, 0.2f, 0});
    // The brick has to settle again before its pose counts towards the signature.
    buildQuiet();
    EXPECT_EQ(list.StillSignature(), resting) << "the same poses give the same signature";

    // A tile leaving the list reorders the others; the signature tells only of its absence.
    render.Renderers().front()->SetEnabled(false);
    buildQuiet();
    EXPECT_NE(list.StillSignature(), resting);
}

// Parts that no caster's shadow can reach go to batches marked shadow-free: the tile tops away
// from a raised brick, not the tiles round it, nor the brick itself, nor the field's outer
// walls (lower than their neighbours' tops); switched off, nothing is marked.
TEST_F(RenderFixture, RenderShadowFreeBatchesHoldThePartsNoCasterReaches)
{
    Field(6, 6); // x 0.5 … 5.5, z -3.5 … 1.5
    Add(MeshId::Brick, {2.5f, 0.5f, -1.5f});
    const MeshData& tile = render.Meshes().Get(MeshId::Tile);
    // Finds the tile top centred at x, z by comparing the translation held in the last column of
    // the instance rows. It returns 1 for shadow-free, 0 for not and -1 when no such top was
    // submitted, so a missing tile fails either expectation.
    auto freeAt = [&](float x, float z) {
        int found = -1;
        for (const DrawBatch* b : list.Batches())
        {
            for (const InstanceData& d : b->instances)
            {
                if (b->mesh == MeshId::Tile && tile.parts[b->part].facesUp && std::fabs(d.row0[3] - x) < 0.01f &&
                    std::fabs(d.row2[3] - z) < 0.01f)
                {
                    found = b->shadowFree ? 1 : 0;
                }
            }
        }
        return found;
    };
    builder.Build(render, list);
    // The brick is centred over this tile, which has index 2 in both x and z.
    EXPECT_EQ(freeAt(2.5f, -1.5f), 0) << "under the brick";
    EXPECT_EQ(freeAt(0.5f, -3.5f), 1) << "a corner tile far from it";
    EXPECT_EQ(freeAt(5.5f, 1.5f), 1) << "the far corner";
    for (const DrawBatch* b : list.Batches())
    {
        // Walls and the brick are checked in every batch, because a shadow-free mark belongs to
        // the whole batch and not to single instances.
        if (b->mesh == MeshId::Brick || (b->mesh == MeshId::Tile && !tile.parts[b->part].facesUp))
        {
            EXPECT_FALSE(b->shadowFree) << MeshName(b->mesh) << " part " << int(b->part);
        }
    }

    DrawListOptions off;
    off.markShadowFree = false;
    // Building again into the same list must leave no marks from the build before.
    builder.Build(render, list, off);
    for (const DrawBatch* b : list.Batches())
    {
        EXPECT_FALSE(b->shadowFree);
    }
}

TEST_F(RenderFixture, RenderInstanceCarriesPoseTintFlashAndSharedMaterialChanges)
{
    SceneObject& o = Add(MeshId::Bomb, {1, 2, 3});
    auto* r = o.GetComponent<MeshRenderer>();
    r->SetTint({0.5f, 1, 1, 0.5f});
    r->SetFlash(0.75f);
    tileMat->baseColor = {0.2f, 0.4f, 0.6f, 1.0f}; // shared: shows on every holder next build
    builder.Build(render, list);
    ASSERT_EQ(list.Batches().size(), 1u);
    const InstanceData& d = list.Batches()[0]->instances[0];
    EXPECT_FLOAT_EQ(d.row0[3], 1.0f);
    EXPECT_FLOAT_EQ(d.row1[3], 2.0f);
    EXPECT_FLOAT_EQ(d.row2[3], 3.0f);
    // The tint multiplies the base colour: 0.2 times 0.5 gives 0.1 in red, and 1 times 0.5 gives
    // 0.5 in alpha.
    EXPECT_FLOAT_EQ(d.color[0], 0.1f);
    EXPECT_FLOAT_EQ(d.color[3], 0.5f);
    // The flash strength travels in the fourth component of the emission.
    EXPECT_FLOAT_EQ(d.emission[3], 0.75f);
}

TEST_F(RenderFixture, RenderListFollowsEnableDisableAndDestroy)
{
    SceneObject& a = Add(MeshId::Box, {});
    SceneObject& b = Add(MeshId::Box, {});
    Add(MeshId::Box, {});
    EXPECT_EQ(render.Renderers().size(), 3u);
    a.GetComponent<MeshRenderer>()->SetEnabled(false);
    // Disabling takes the renderer off the list at once, with no step needed.
    EXPECT_EQ(render.Renderers().size(), 2u);
    harness.GetWorld().Destroy(b);
    // The count after Destroy is read only once a step has run.
    harness.Step();
    EXPECT_EQ(render.Renderers().size(), 1u);
    a.GetComponent<MeshRenderer>()->SetEnabled(true);
    builder.Build(render, list);
    // The object enabled again and the third box remain; the destroyed one is gone.
    EXPECT_EQ(list.InstanceCount(), 2u);
}

TEST_F(RenderFixture, RenderLightComesFromTheLatestEnabledLight)
{
    SceneObject& first = harness.GetScene().CreateObject("Sun");
    first.AddComponent<DirectionalLight>().intensity = 0.5f;
    SceneObject& second = harness.GetScene().CreateObject("Sun2");
    // A turn of 90 degrees about x points the light's forward axis straight down, so its direction
    // tells it apart from the first light, which looks along positive z.
    second.GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    second.AddComponent<DirectionalLight>();
    Add(MeshId::Box, {});
    builder.Build(render, list);
    EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-4f);
    // With the later light off, the next build must fall back to the earlier one, whose intensity
    // of 0.5 shows in the colour.
    second.SetActive(false);
    builder.Build(render, list);
    EXPECT_NEAR(list.light.direction.z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(list.light.color.r, 0.5f);
}

} // namespace
