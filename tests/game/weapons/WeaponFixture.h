/*
 * Builds the scene that weapon tests share and records the projectiles set up in it. The
 * constructor creates ground, camera and HUD, then registers a prefab whose builder points each
 * ball's log at the fixture's own shot record. When a ball is set up, it appends its time and
 * object there, so a test can read back what was fired and when. GoogleTest constructs a new
 * fixture for each test, so the record starts out empty.
 */
#pragma once

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/WeaponSO.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/ProjectileBase.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace weapons_test
{

/// Game time of every projectile set up, and by which weapon.
struct ShotLog
{
    std::vector<float> times;
    // Runs parallel to times: balls[i] was set up at times[i]. The pointers don't own the objects,
    // so don't follow one after its ball is destroyed.
    std::vector<engine::SceneObject*> balls;
};

/// A projectile that writes its set-ups into a ShotLog.
class RecordingProjectile : public ProjectileBase
{
public:
    void Setup(WeaponBase& owner, engine::Vector3 shootDirection) override
    {
        // The base set-up runs first, so a shot is logged only once that has returned.
        ProjectileBase::Setup(owner, shootDirection);
        log->times.push_back(GetWorld().Time().Time());
        log->balls.push_back(&GetSceneObject());
    }
    // Not owned, and Setup uses it without a null check, so it must be assigned before Setup is
    // called.
    ShotLog* log = nullptr;
};

/// A battle-like scene: ground on layer 8 with its top at y = 0, a main camera 20 units above
/// the origin looking straight down, a HUD canvas (1 pixel per unit) with the crosshair in the
/// middle of the screen, and a ball prefab "TestBall" recorded in `shots`.
class WeaponFixture : public ::testing::Test
{
protected:
    static constexpr int kGroundLayer = 8;

    WeaponFixture()
    {
        engine::World& world = m_Harness.GetWorld();
        engine::SceneObject& ground = Scene().CreateObject("ground");
        ground.SetLayer(kGroundLayer);
        // The box is 0.2 thick, so its centre sits at -0.1 to bring the top to y = 0.
        ground.GetTransform().SetPosition({0, -0.1f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({40, 0.2f, 40});

        engine::SceneObject& eye = Scene().CreateObject("camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 20, 0});
        // The view runs along the y axis, so that axis can't serve as the up direction; Forward is
        // passed instead.
        eye.GetTransform().LookAt({0, 0, 0}, engine::Vector3::Forward());
        eye.AddComponent<engine::Camera>();

        engine::SceneObject& hud = Scene().CreateObject("hud");
        canvas = &hud.AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        engine::SceneObject& area = Scene().CreateObject("area", &hud.GetTransform());
        areaRect = &area.AddComponent<engine::RectTransform>();
        areaRect->Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
        engine::SceneObject& mark = Scene().CreateObject("crosshair", &area.GetTransform());
        crosshair = &mark.AddComponent<engine::RectTransform>();
        crosshair->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
        {
            // Both references are assigned while the scope is still open; keep them inside these
            // braces.
            engine::ConstructionScope scope(world);
            controller = &hud.AddComponent<CrosshairController>();
            controller->m_Crosshair = crosshair;
            controller->m_HudCanvas = canvas;
        }

        engine::PrefabLibrary::Of(world).Register("TestBall",
                                                  [this](engine::SceneObject& root)
                                                  {
                                                      root.AddComponent<engine::SphereCollider>().SetTrigger(
                                                          true);
                                                      root.AddComponent<engine::Rigidbody>();
                                                      // The builder captures the fixture and hands out the
                                                      // address of shots, so balls must not be built or
                                                      // set up after the fixture is gone.
                                                      root.AddComponent<RecordingProjectile>().log = &shots;
                                                  });
        weapon->FireRate = 2.0f;
        weapon->Damage = 55;
        weapon->MagazineSize = 6;
        weapon->ReloadTime = 1.5f;
        weapon->BulletTemplate = engine::PrefabRef("TestBall");
    }

    engine::Scene& Scene() { return m_Harness.GetScene(); }

    // Declared first and so destroyed last: shots and weapon are already gone when the harness is
    // torn down.
    engine::testing::Harness m_Harness;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* areaRect = nullptr;
    engine::RectTransform* crosshair = nullptr;
    CrosshairController* controller = nullptr;
    std::shared_ptr<WeaponSO> weapon = std::make_shared<WeaponSO>();
    ShotLog shots;
};

} // namespace weapons_test
