/*
 * Plays a cannon inside a loaded level, from the crosshair's aim to the broken tile. The
 * constructor fills a boot scene with the save manager, main camera and HUD, then loads the small
 * test level and makes it active. The test adds the cannon from weapon data, finds the tile
 * nearest the aimed point and steps until balls damage and then break it. Health, the shown damage
 * stage and the loose pooled copy are checked along the way.
 */
#include "engine/assets/AssetRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/pool/PooledCopy.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/Ground.h"
#include "game/battle/GroundVisual.h"
#include "game/data/WeaponSO.h"
#include "game/level/LevelBuilder.h"
#include "game/save/SaveManager.h"
#include "game/weapons/Cannon.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/WeaponSetup.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::SceneObject;
using engine::Vector3;

/// The small test level with a cannon on the player's platform, a main camera over the field
/// and the crosshair in the middle of the HUD, aimed at the tile centred at (0.5, 0, 1.5).
class WeaponCannonInBattle : public ::testing::Test
{
protected:
    // Inside the tile centred at (0.5, 1.5), near its far edge: the arc is aimed a ball's radius
    // above the point, so the ball touches down on it rather than short of it.
    static constexpr Vector3 kAimed{0.5f, 0.0f, 1.85f};

    WeaponCannonInBattle()
    {
        m_Harness.SetFrameDelta(0.02f);
        engine::World& world = m_Harness.GetWorld();
        engine::Scene& boot = world.Scenes().CreateScene("Boot");
        boot.CreateObject("Save").AddComponent<GameFlow::SaveManager>();
        SceneObject& eye = boot.CreateObject("Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        // The position has to be set before LookAt, which turns the camera from where it stands.
        // Facing kAimed puts that point under the screen centre, where the crosshair rests.
        eye.GetTransform().SetPosition({0.5f, 12.0f, -7.5f});
        eye.GetTransform().LookAt(kAimed);
        eye.AddComponent<engine::Camera>();
        SceneObject& hud = boot.CreateObject("Hud");
        auto& canvas = hud.AddComponent<engine::Canvas>();
        SceneObject& area = boot.CreateObject("Area", &hud.GetTransform());
        // Anchors at opposite corners with no extra size stretch the area over the whole canvas,
        // so its middle is the screen's middle.
        area.AddComponent<engine::RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
        {
            engine::ConstructionScope scope(world);
            WeaponSetup::AddCrosshair(area, canvas);
        }

        LevelBuilder::Register(world, "levels/test_small", 0);
        engine::AsyncOperation load = world.Scenes().LoadSceneAsync("levels/test_small");
        // Loading finishes over several frames, so it is polled, with 10 steps as the limit.
        // EXPECT is used because gtest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(m_Harness.StepUntil([&] { return load.IsDone(); }, 10));
        battle = world.Scenes().GetSceneByPath("levels/test_small");
        world.Scenes().SetActiveScene(battle->GetHandle());
        m_Harness.Step(2);
    }

    // Picks the tile whose position is nearest to the point, by squared distance, which gives the
    // same order as distance without a root. On a tie the earlier tile stays. The manager must
    // have at least one tile beneath it, since the search starts from the first. For kAimed the
    // tile at (0.5, 0, 1.5) is 0.35 away.
    Ground& TileAt(Vector3 at)
    {
        std::vector<Ground*> tiles;
        BattlegroundManager::Instance(m_Harness.GetWorld())
            ->GetSceneObject()
            .GetComponentsInChildren<Ground>(tiles, true);
        Ground* best = tiles.front();
        for (Ground* tile : tiles)
        {
            if ((tile->GetTransform().GetPosition() - at).LengthSquared() <
                (best->GetTransform().GetPosition() - at).LengthSquared())
            {
                best = tile;
            }
        }
        return *best;
    }

    engine::testing::Harness m_Harness;
    engine::Scene* battle = nullptr;
};

TEST_F(WeaponCannonInBattle, ItsBallsBreakTheTileUnderTheCrosshairWhichDropsALooseCopy)
{
    auto weapon = engine::AssetRegistry::Of(m_Harness.GetWorld()).Load<WeaponSO>("data/Weapon");
    ASSERT_TRUE(weapon) << weapon.Error();
    {
        engine::ConstructionScope scope(m_Harness.GetWorld());
        WeaponSetup::AddCannon(*battle, {0.0f, 0.0f, -4.5f}, weapon.Value(), 10.0f);
    }
    Ground& tile = TileAt(kAimed);
    ASSERT_EQ(tile.Health(), 100);
    const GroundVisual& visual = *tile.GetComponent<GroundVisual>();
    ASSERT_TRUE(visual.GroundModelVisualStages() && visual.m_GroundModel.Get());
    // ShownStage is checked against these below: 1 after the first hit, −1 once no stage is shown.
    ASSERT_EQ(visual.GroundModelVisualStages()->size(), 3u) << "the tile prefab carries its damage stages";

    // 200 steps of 0.02 s allow 4 s for the first hit.
    ASSERT_TRUE(m_Harness.StepUntil([&] { return tile.Health() < 100; }, 200))
        << "a ball landed on the aimed tile";
    EXPECT_EQ(tile.Health(), 45);
    EXPECT_EQ(visual.ShownStage(), 1) << "shows damage";

    // The first ball took 55 and left 45, so another 55 uses up the rest.
    ASSERT_TRUE(m_Harness.StepUntil([&] { return !tile.IsWalkable(); }, 100)) << "the second ball breaks it";
    EXPECT_EQ(visual.ShownStage(), -1) << "a hole shows no tile";
    EXPECT_FALSE(visual.m_GroundModel->IsEnabled());
    int loose = 0;
    for (const auto& object : battle->GetObjects())
    {
        const auto* copy = object->GetComponent<engine::PooledCopy>();
        // Copies waiting in the pool are left out, and the prefab is matched by part of its name,
        // so any prefab whose name contains that text counts.
        if (copy && !copy->IsInPool() &&
            copy->GetPrefab()->GetName().find("DummyGround") != std::string::npos)
        {
            ++loose;
        }
    }
    EXPECT_EQ(loose, 1) << "one loose copy falls where the tile was";
}

} // namespace
