/*
 * Fires the registered cannon ball prefab from a real cannon and follows it until it is back in
 * the pool. The constructor registers the prefabs, points the weapon at the ball and builds a tile
 * to hit and a cannon behind it. Each test steps once to get a shot, then clears m_CanShoot so
 * that later counts concern a single ball. Live finds the copies in play by comparing prefab and
 * pool state.
 */
#include "game/weapons/CannonBall.h"

#include "WeaponFixture.h"

#include "engine/pool/ObjectPool.h"
#include "engine/pool/PooledCopy.h"
#include "game/battle/Ground.h"
#include "game/weapons/Cannon.h"
#include "game/weapons/WeaponPrefabs.h"

namespace
{

using weapons_test::WeaponFixture;

class WeaponCannonBall : public WeaponFixture
{
protected:
    WeaponCannonBall()
    {
        WeaponPrefabs::Register(m_Harness.GetWorld());
        weapon->BulletTemplate = engine::PrefabRef(WeaponPrefabs::kCannonBall);
        // A 4×4 tile whose top (y = 0.05) stands just above the ground around the target.
        engine::SceneObject& tile = Scene().CreateObject("tile");
        tile.SetLayer(kGroundLayer);
        auto& box = tile.AddComponent<engine::BoxCollider>();
        box.SetSize({4, 0.2f, 4});
        // The top is the centre plus half the height: −0.05 + 0.2 / 2 = 0.05.
        box.SetCenter({0, -0.05f, 0});
        ground = &tile.AddComponent<Ground>();
        ground->m_WalkableVolume = &box;

        engine::SceneObject& body = Scene().CreateObject("cannon");
        body.GetTransform().SetPosition({0, 0, -5});
        engine::SceneObject& muzzle = Scene().CreateObject("muzzle", &body.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 0.5f, 0});
        // Stays open until the constructor returns, so every cannon field below is set within it.
        engine::ConstructionScope scope(m_Harness.GetWorld());
        cannon = &body.AddComponent<Cannon>();
        cannon->m_WeaponSO = weapon;
        cannon->m_FirePoint = &muzzle;
        cannon->m_CanShoot = true;
        cannon->m_Force = 10.0f;
        cannon->m_LayerMask = engine::LayerBit(kGroundLayer);
    }
    /// Live (not pooled) copies of prefab `name`.
    std::vector<engine::SceneObject*> Live(const char* name)
    {
        const engine::Prefab* prefab = engine::PrefabLibrary::Of(m_Harness.GetWorld()).Find(name);
        std::vector<engine::SceneObject*> out;
        for (const auto& object : Scene().GetObjects())
        {
            // Objects that did not come from a pool have no PooledCopy and are skipped. The
            // results are non-owning pointers, a snapshot to be taken again after stepping.
            const auto* copy = object->GetComponent<engine::PooledCopy>();
            if (copy && copy->GetPrefab() == prefab && !copy->IsInPool())
            {
                out.push_back(object.get());
            }
        }
        return out;
    }

    Ground* ground = nullptr;
    Cannon* cannon = nullptr;
};

TEST_F(WeaponCannonBall, TheBallFliesTheArcDamagesTheTileItLandsOnBurstsAndGoesBack)
{
    m_Harness.SetFrameDelta(0.02f);
    m_Harness.Step();
    cannon->m_CanShoot = false; // one ball
    ASSERT_EQ(Live(WeaponPrefabs::kCannonBall).size(), 1u);
    const engine::SceneObject* ball = Live(WeaponPrefabs::kCannonBall).front();
    EXPECT_EQ(ball->GetComponent<CannonBall>()->m_DamageValue, 55);

    // At 0.02 s a frame, 150 steps allow the ball 3 s of flight.
    ASSERT_TRUE(m_Harness.StepUntil([&] { return ground->Health() < 100; }, 150))
        << "the ball reached the tile";
    // One ball takes 55 from the tile's 100.
    EXPECT_EQ(ground->Health(), 45);
    EXPECT_TRUE(Live(WeaponPrefabs::kCannonBall).empty()) << "back in the pool at once";
    const auto bursts = Live(WeaponPrefabs::kCannonBallExplosion);
    ASSERT_EQ(bursts.size(), 1u);
    const engine::Vector3 at = bursts.front()->GetTransform().GetPosition();
    EXPECT_NEAR(at.z, 0.0f, 1.2f) << "near the aimed point";
    EXPECT_LT(at.y, 0.5f);

    // Long enough for the burst to end, and for a second hit by the same ball to show in the
    // health checked below.
    m_Harness.StepSeconds(0.5f);
    EXPECT_TRUE(Live(WeaponPrefabs::kCannonBallExplosion).empty()) << "the burst returns itself";
    EXPECT_EQ(ground->Health(), 45) << "one hit per ball";
}

TEST_F(WeaponCannonBall, ABallThatHitsNothingReturnsItselfAfterItsLifetime)
{
    // With no ground on this layer the aiming ray misses, so the target set by hand on the next
    // line is kept.
    cannon->m_LayerMask = engine::LayerBit(3);
    cannon->m_TargetPosition = {0, 0, -40}; // behind the cannon, off the field
    // The target is 35 units away, while force 10 carries a ball about 10 (10² / 9.81). A cannon
    // without an arc fires along the direction it already has, so it is turned to face −z
    // beforehand.
    cannon->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    ground->GetSceneObject().SetActive(false);
    // Relies on the ground being the first object created in the scene.
    Scene().GetObjects().front()->SetActive(false); // the ground around it too
    m_Harness.Step();
    cannon->m_CanShoot = false;
    ASSERT_EQ(Live(WeaponPrefabs::kCannonBall).size(), 1u);
    m_Harness.StepSeconds(WeaponPrefabs::kBallLifetime + 0.5f);
    EXPECT_TRUE(Live(WeaponPrefabs::kCannonBall).empty());
}

} // namespace
