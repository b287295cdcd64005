/*
 * Checks that a tile's model follows its health and its owner: a damage stage while it stands,
 * nothing once it is destroyed, and the new side's materials after a takeover. The fixture
 * registers a tile prefab and a loose-copy prefab for each side, under names that the side's
 * character data refers to. The tests take tiles from the pool, act on Ground and read the outcome
 * from GroundVisual and its renderer; the stage arithmetic is also called directly.
 */
#include "game/battle/GroundVisual.h"

#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledCopy.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/battle/Ground.h"
#include "game/battle/IBattleCharacter.h"
#include "game/battle/IBuildMaterial.h"
#include "game/data/PlayerDataSO.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::SceneObject;

/// A tile model that counts how often it was shown, to tell a re-shown stage from one left alone.
class CountingRenderer : public engine::MeshRenderer
{
public:
    using engine::MeshRenderer::MeshRenderer;
    void OnEnable() override
    {
        ++shown;
        engine::MeshRenderer::OnEnable();
    }
    int shown = 0;
};

/// A side: its character data names its tile and loose-copy prefabs.
class SideCharacter : public engine::Component, public IBattleCharacter
{
public:
    // Stays null in these tests; the accessor hands out a reference to the empty pointer.
    std::shared_ptr<BattleDataSO> battle;
    std::shared_ptr<PlayerDataSO> data = std::make_shared<PlayerDataSO>();
    const std::shared_ptr<BattleDataSO>& GetCharacterBattleDataSO() const override { return battle; }
    const std::shared_ptr<PlayerDataSO>& GetPlayerDataSO() const override { return data; }
    void GameWin() override {}
    void GameLose() override {}
};

struct Brick : IBuildMaterial
{
    // Not owned; this is the side to which the tile goes when the brick completes it.
    SceneObject* owner = nullptr;
    SceneObject* GetMaterialOwner() const override { return owner; }
};

/// Two sides, "red" and "blue", each with a three-stage tile and a loose copy; the stages'
/// materials are named after side and stage ("red1").
class GroundVisualFixture : public ::testing::Test
{
protected:
    GroundVisualFixture()
    {
        for (const char* side : {"red", "blue"})
        {
            GroundVisual::StageMaterials materials(3);
            for (int i = 0; i < 3; ++i)
            {
                materials[static_cast<std::size_t>(i)] =
                    engine::MakeMaterial(std::string(side) + std::to_string(i), engine::Color::White());
            }
            // One read-only set of looks for each side, shared by the tiles built from its prefab;
            // the shared pointer keeps it alive after the constructor returns.
            auto looks = std::make_shared<const GroundVisual::StageMaterials>(std::move(materials));
            const std::string dummy = std::string(side) + "Dummy";
            // Captured by value, since `looks` and `dummy` end with this loop pass and the builder
            // must stay valid if the library runs it later.
            Library().Register(std::string(side) + "Tile",
                               [looks, dummy](SceneObject& root) { BuildTile(root, looks, dummy); });
            Library().Register(dummy, [](SceneObject&) {});
            SceneObject& owner = m_Harness.GetScene().CreateObject(side);
            auto& character = owner.AddComponent<SideCharacter>();
            character.data->GroundTemplate = engine::PrefabRef(std::string(side) + "Tile");
            character.data->DummyGroundTemplate = engine::PrefabRef(dummy);
            (std::string(side) == "red" ? red : blue) = &owner;
        }
    }

    static void BuildTile(SceneObject& root, const std::shared_ptr<const GroundVisual::StageMaterials>& looks,
                          const std::string& dummy)
    {
        auto& box = root.AddComponent<engine::BoxCollider>();
        auto& ground = root.AddComponent<Ground>();
        ground.m_WalkableVolume = &box;
        auto& visual = root.AddComponent<GroundVisual>();
        visual.m_Ground = &ground;
        visual.m_DummyBodyGroundTemplate = engine::PrefabRef(dummy);
        // Without looks the tile has neither stages nor a renderer, so Shown and Materials, which
        // dereference them, cannot be used on it.
        if (looks)
        {
            visual.m_GroundModelVisualStages = looks;
            visual.m_GroundModel = &root.AddComponent<CountingRenderer>(engine::MeshId::Tile, looks->front());
        }
    }

    engine::PrefabLibrary& Library() { return engine::PrefabLibrary::Of(m_Harness.GetWorld()); }

    /// A copy of `side`'s tile from the pool at (2, 0, 3), owned by `owner`.
    Ground& Spawn(const char* prefab, SceneObject* owner)
    {
        // The result of Find is dereferenced unchecked, so the prefab has to be registered first.
        SceneObject& tile = engine::ObjectPool::Of(m_Harness.GetWorld())
                                .Spawn(*Library().Find(prefab), {2, 0, 3}, engine::Quaternion::Identity());
        Ground& ground = *tile.GetComponent<Ground>();
        // The spawn call takes no owner, so ownership is set after each spawn, also for a reused
        // copy.
        ground.SetOwner(owner);
        return ground;
    }
    static GroundVisual& Visual(Ground& ground) { return *ground.GetComponent<GroundVisual>(); }
    /// Which stages are shown, as a string of 0/1 ("100").
    static std::string Shown(Ground& ground)
    {
        const GroundVisual& visual = Visual(ground);
        std::string s(visual.GroundModelVisualStages()->size(), '0');
        // A negative stage means hidden and leaves all zeros; stage 1 of 3 gives "010".
        if (visual.ShownStage() >= 0)
        {
            s[static_cast<std::size_t>(visual.ShownStage())] = '1';
        }
        return s;
    }
    /// The stage looks and the look the model wears ("red0 red1 red2 / red0"; "-" while hidden).
    static std::string Materials(Ground& ground)
    {
        const GroundVisual& visual = Visual(ground);
        std::string s;
        for (const auto& stage : *visual.GroundModelVisualStages())
        {
            s += stage->name + " ";
        }
        const engine::MeshRenderer& model = *visual.m_GroundModel.Get();
        return s + "/ " + (model.IsEnabled() ? model.GetSharedMaterial()->name : std::string("-"));
    }
    std::size_t LooseCopies(const char* prefab)
    {
        std::size_t n = 0;
        for (const auto& object : m_Harness.GetScene().GetObjects())
        {
            const auto* copy = object->GetComponent<engine::PooledCopy>();
            // Tiles are pooled copies too, so the prefab is compared as well; copies that have
            // gone back to the pool are left out.
            n += copy && !copy->IsInPool() && copy->GetPrefab() == Library().Find(prefab) ? 1 : 0;
        }
        return n;
    }

    engine::testing::Harness m_Harness;
    SceneObject* red = nullptr;
    SceneObject* blue = nullptr;
};

// The cases sit on both sides of each boundary: health 67 gives 0.33 × 3 = 0.99, stage 0, and 66
// gives 1.02, stage 1; 34 gives 1.98, stage 1, and 33 gives 2.01, stage 2.
TEST_F(GroundVisualFixture, TheStageFollowsTheRemainingHealth)
{
    struct Case
    {
        std::int32_t health;
        const char* shown;
    };
    // Three stages, maximum health 100: floor((1 − health / 100) × 3).
    const Case cases[] = {{100, "100"}, {67, "100"}, {66, "010"}, {45, "010"},
                          {34, "010"},  {33, "001"}, {10, "001"}, {1, "001"}};
    for (const Case& c : cases)
    {
        // Damage adds up, so each case needs a tile at full health. For health 100 the damage is
        // 0, which has to leave stage 0 in place.
        Ground& ground = Spawn("redTile", red);
        ground.TakeDamage(100 - c.health);
        EXPECT_EQ(Shown(ground), c.shown) << "health " << c.health;
        EXPECT_EQ(GroundVisual::StageIndexFor(c.health, 100, 3),
                  static_cast<std::int32_t>(std::string(c.shown).find('1')));
    }
}

TEST_F(GroundVisualFixture, StageIndicesStayInRangeForAnyHealth)
{
    // Results outside the stages are clamped: health 150 gives (1 - 1.5) × 3 = -1.5 and becomes 0,
    // while -40 gives 1.4 × 3 = 4.2 and becomes 2, the last stage.
    EXPECT_EQ(GroundVisual::StageIndexFor(150, 100, 3), 0);
    EXPECT_EQ(GroundVisual::StageIndexFor(-40, 100, 3), 2);
    EXPECT_EQ(GroundVisual::StageIndexFor(0, 100, 3), 2);
    // A maximum of 0 cannot be divided by, so it gives stage 0 whatever the health.
    EXPECT_EQ(GroundVisual::StageIndexFor(5, 0, 3), 0);
    EXPECT_EQ(GroundVisual::StageIndexFor(0, 0, 3), 0);
    // The health lost is 1 + 2147483647 = 2147483648, one more than a signed 32-bit integer holds;
    // the result must still be the last stage.
    EXPECT_EQ(GroundVisual::StageIndexFor(-2147483647, 1, 4), 3);
}

TEST_F(GroundVisualFixture, AHitThatKeepsTheStageLeavesItAlone)
{
    Ground& ground = Spawn("redTile", red);
    // (1 - 0.6) × 3 = 1.2 and, after the next hit, (1 - 0.5) × 3 = 1.5 both round down to stage 1.
    ground.TakeDamage(40); // 60: stage 1
    const auto& counter = static_cast<const CountingRenderer&>(*Visual(ground).m_GroundModel.Get());
    ASSERT_EQ(counter.shown, 1);
    ground.TakeDamage(10); // 50: still stage 1
    EXPECT_EQ(counter.shown, 1) << "not hidden and shown again";
    EXPECT_EQ(Shown(ground), "010");
}

TEST_F(GroundVisualFixture, DestructionHidesEveryStageAndDropsOneLooseCopyWhereTheTileWas)
{
    Ground& ground = Spawn("redTile", red);
    ground.TakeDamage(100);
    EXPECT_EQ(Shown(ground), "000");
    ASSERT_EQ(LooseCopies("redDummy"), 1u);
    for (const auto& object : m_Harness.GetScene().GetObjects())
    {
        const auto* copy = object->GetComponent<engine::PooledCopy>();
        if (copy && copy->GetPrefab() == Library().Find("redDummy"))
        {
            EXPECT_EQ(object->GetTransform().GetPosition(), (engine::Vector3{2, 0, 3}));
            EXPECT_EQ(object->GetTransform().GetRotation(), engine::Quaternion::Identity());
            // Without a parent the copy is independent of the tile, which stays in the scene and
            // may be rebuilt.
            EXPECT_EQ(object->GetTransform().GetParent(), nullptr);
        }
    }
}

TEST_F(GroundVisualFixture, ARebuildShowsStageZeroAgainInTheBuildersColours)
{
    Ground& ground = Spawn("redTile", red);
    EXPECT_EQ(Materials(ground), "red0 red1 red2 / red0");
    ground.TakeDamage(100);
    EXPECT_EQ(Materials(ground), "red0 red1 red2 / -");
    // The blow takes the tile from stage 0 straight to hidden, so the index is 0 both before and
    // after the rebuild. A rebuild that acted only on a changed index would leave the tile
    // invisible.
    ASSERT_EQ(Visual(ground).currentIndex, 0) << "destruction keeps the index";
    Brick brick;
    brick.owner = blue;
    for (int i = 0; i < ground.m_RequiredBricksToBuildGround; ++i)
    {
        // One object serves for all the bricks: each call counts as one landing, and the owner is
        // read from it.
        ground.BuildGround(brick);
    }
    EXPECT_EQ(Shown(ground), "100") << "shown although the index did not change";
    EXPECT_EQ(Materials(ground), "blue0 blue1 blue2 / blue0");
    EXPECT_EQ(Visual(ground).m_DummyBodyGroundTemplate.GetName(), "blueDummy");

    ground.TakeDamage(100);
    EXPECT_EQ(LooseCopies("blueDummy"), 1u) << "the new owner's loose copy";
}

TEST_F(GroundVisualFixture, ADamagedTileTakenOverWearsTheNewSidesLookOfItsStage)
{
    Ground& ground = Spawn("redTile", red);
    ground.TakeDamage(40);
    // Health stays at 60, which is still stage 1, so only the set of materials changes.
    ground.SetOwner(blue);
    EXPECT_EQ(Materials(ground), "blue0 blue1 blue2 / blue1");
    EXPECT_EQ(Shown(ground), "010");
}

TEST_F(GroundVisualFixture, AnOwnerWithoutACharacterChangesNothing)
{
    Ground& ground = Spawn("redTile", red);
    SceneObject& stranger = m_Harness.GetScene().CreateObject("stranger");
    // The stranger has no character component to take looks from, so the tile keeps the red ones
    // and the red loose copy.
    ground.SetOwner(&stranger);
    EXPECT_EQ(Materials(ground), "red0 red1 red2 / red0");
    EXPECT_EQ(Visual(ground).m_DummyBodyGroundTemplate.GetName(), "redDummy");
}

TEST_F(GroundVisualFixture, ATileWithoutStagesStillDropsItsLooseCopy)
{
    Library().Register("bareTile", [](SceneObject& root) { BuildTile(root, nullptr, "redDummy"); });
    Ground& ground = Spawn("bareTile", red);
    // 30 only damages the tile, which must work with no model to update; 70 more makes 100 and
    // destroys it.
    ground.TakeDamage(30);
    ground.TakeDamage(70);
    EXPECT_EQ(LooseCopies("redDummy"), 1u);
}

TEST_F(GroundVisualFixture, APooledTileComesBackIntactAtStageZero)
{
    Ground& ground = Spawn("redTile", red);
    ground.TakeDamage(80);
    ASSERT_EQ(Shown(ground), "001");
    SceneObject& tile = ground.GetSceneObject();
    engine::ObjectPool::Of(m_Harness.GetWorld()).Despawn(tile);
    Ground& again = Spawn("redTile", red);
    ASSERT_EQ(&again.GetSceneObject(), &tile) << "the same copy, reused";
    EXPECT_EQ(Shown(again), "100");
    EXPECT_EQ(Visual(again).currentIndex, 0);
    // The reused tile is at full health again: 100 - 10 = 90 stays at stage 0, while a leftover
    // health of 20 would drop to 10 and show stage 2.
    again.TakeDamage(10);
    EXPECT_EQ(Shown(again), "100");
}

} // namespace
