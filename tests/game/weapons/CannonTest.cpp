/*
 * Checks how the weapons aim, time their shots and spend ammunition. The cannon tests set a muzzle
 * behind the origin, step the world and compare the recorded shots with an arc solved separately.
 * The magazine tests call Shoot and Reload on the base weapon, then cover the simpler Canon, which
 * fires by itself and can work out a timed arc. Shots are read from the fixture's record of times
 * and balls, and those times show the half-second spacing.
 */
#include "game/weapons/Cannon.h"

#include "WeaponFixture.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/weapons/Canon.h"
#include "game/weapons/LaunchAngle.h"

#include <cmath>

namespace
{

using engine::Vector3;
using weapons_test::WeaponFixture;

// Compares each axis on its own. An eps of 0 demands exact equality, which some tests use to prove
// a value was not touched.
void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what)
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class WeaponCannon : public WeaponFixture
{
protected:
    /// A cannon 5 units behind the origin, its muzzle half a unit up, aiming at the crosshair.
    Cannon& AddCannon(float force)
    {
        engine::SceneObject& body = Scene().CreateObject("cannon");
        body.GetTransform().SetPosition({0, 0, -5});
        engine::SceneObject& muzzle = Scene().CreateObject("muzzle", &body.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 0.5f, 0});
        // Lasts until the function returns, so the cannon has its weapon, muzzle and force before
        // the scope closes. A caller that changes a field afterwards does so before its first
        // step.
        engine::ConstructionScope scope(m_Harness.GetWorld());
        Cannon& cannon = body.AddComponent<Cannon>();
        cannon.m_WeaponSO = weapon;
        cannon.m_FirePoint = &muzzle;
        cannon.m_CanShoot = true;
        cannon.m_Force = force;
        cannon.m_LayerMask = engine::LayerBit(kGroundLayer);
        return cannon;
    }
};

TEST_F(WeaponCannon, AimsAtTheGroundUnderTheCrosshairAndLobsTheBallOnTheFlatArc)
{
    Cannon& cannon = AddCannon(10.0f);
    cannon.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0)); // facing +x at first
    m_Harness.Step();

    ExpectNear(cannon.m_TargetPosition, {0, 0, 0}, 1e-3f, "the ground point under the screen centre");
    ExpectNear(cannon.GetTransform().Forward(), {0, 0, 1}, 1e-5f, "swung toward the target, level");
    ASSERT_EQ(shots.times.size(), 1u);

    // Solved from the muzzle's position, not the body's: 5 units across and 0.5 down at speed 10.
    // The flat answer is about 8.6° and the steep one about 75.7°, so the 20° limit below tells
    // them apart.
    const auto arc = LaunchAngle::Solve({0, 0.5f, -5}, {0, 0, 0}, 10.0f, -9.81f);
    ASSERT_TRUE(arc);
    const float radians = arc->flat / LaunchAngle::kRadToDeg;
    // The target lies straight ahead on +z, so the direction has no x part: the sine goes up and
    // the cosine forward.
    const Vector3 forward{0, std::sin(radians), std::cos(radians)};
    const Vector3 muzzle = cannon.m_FirePoint->GetTransform().Forward();
    ExpectNear(muzzle, forward, 1e-5f, "the muzzle on the flat arc");
    EXPECT_LT(arc->flat, 20.0f) << "the flat arc, not the steep one";

    engine::SceneObject& ball = *shots.balls.front();
    ExpectNear(ball.GetTransform().GetPosition(), {0, 0.5f, -5}, 1e-5f, "spawned at the muzzle");
    // The ball takes its direction from its velocity; it is not turned to match the muzzle.
    EXPECT_EQ(ball.GetTransform().GetRotation(), engine::Quaternion::Identity());
    ExpectNear(ball.GetComponent<engine::Rigidbody>()->GetVelocity(), forward * 10.0f, 1e-4f,
               "launched at m_Force");
    EXPECT_EQ(ball.GetComponent<ProjectileBase>()->m_DamageValue, 55);
}

TEST_F(WeaponCannon, AnUnreachableTargetStillFiresAlongThePreviousDirection)
{
    Cannon& cannon = AddCannon(10.0f);
    m_Harness.Step();
    const Vector3 aimed = cannon.m_FirePoint->GetTransform().Forward();

    cannon.m_Force = 3.0f; // reaches 0.92 units on level ground; the target is 5 away
    // The first shot left at force 10, so the test waits for a second one, made after the change,
    // and reads balls[1].
    m_Harness.StepUntil([&] { return shots.times.size() == 2; }, 60);
    ASSERT_EQ(shots.times.size(), 2u);
    ExpectNear(cannon.m_FirePoint->GetTransform().Forward(), aimed, 1e-6f, "muzzle unchanged");
    ExpectNear(shots.balls[1]->GetComponent<engine::Rigidbody>()->GetVelocity(), aimed * 3.0f, 1e-4f,
               "fired anyway");
}

TEST_F(WeaponCannon, ARayThatMissesKeepsTheTarget)
{
    Cannon& cannon = AddCannon(10.0f);
    m_Harness.Step();
    cannon.m_LayerMask = engine::LayerBit(3); // nothing on that layer
    // Differs from the origin that the first step aimed at, so a ray that still hit would show.
    cannon.m_TargetPosition = {1, 0, 1};
    m_Harness.Step();
    ExpectNear(cannon.m_TargetPosition, {1, 0, 1}, 0.0f, "kept");
}

TEST_F(WeaponCannon, FireRateTwoShootsAtMostEveryHalfSecondAtAnyFrameRate)
{
    // The first frame is short, the second does not fit the interval and the third does not divide
    // it evenly. At 0.3 s a shot can come every second frame, 0.6 s apart, so the 10 frames of 3 s
    // give 5 shots, the lower limit. The upper limit of 7 is a shot at 0, 0.5 and so on up to 3.0.
    for (const float frame : {1.0f / 60.0f, 0.3f, 0.07f})
    {
        // Each pass counts its own shots, so the record starts empty.
        shots = {};
        Cannon& cannon = AddCannon(10.0f);
        m_Harness.SetFrameDelta(frame);
        const float begin = m_Harness.GetWorld().Time().Time();
        m_Harness.StepSeconds(3.0f);
        ASSERT_GE(shots.times.size(), 5u) << "frame " << frame;
        EXPECT_LE(shots.times.size(), 7u) << "frame " << frame;
        EXPECT_LE(shots.times.front() - begin, frame + 1e-4f);
        for (std::size_t i = 1; i < shots.times.size(); ++i)
        {
            // The small allowance covers rounding in the summed frame times.
            EXPECT_GE(shots.times[i] - shots.times[i - 1], 0.5f - 1e-4f)
                << "frame " << frame << " shot " << i;
        }
        // This cannon stays in the scene, and would add its shots to the next pass if left firing.
        cannon.m_CanShoot = false;
    }
}

TEST_F(WeaponCannon, ACannonThatMayNotShootDoesNothing)
{
    Cannon& cannon = AddCannon(10.0f);
    cannon.m_CanShoot = false;
    m_Harness.StepSeconds(1.0f);
    EXPECT_TRUE(shots.times.empty());
    ExpectNear(cannon.m_TargetPosition, {0, 0, 0}, 0.0f, "never aimed");
}

class WeaponMagazine : public WeaponFixture
{
protected:
    WeaponBase& AddWeapon()
    {
        engine::SceneObject& o = Scene().CreateObject("gun");
        engine::SceneObject& muzzle = Scene().CreateObject("muzzle", &o.GetTransform());
        engine::ConstructionScope scope(m_Harness.GetWorld());
        WeaponBase& gun = o.AddComponent<WeaponBase>();
        gun.m_WeaponSO = weapon;
        gun.m_FirePoint = &muzzle;
        return gun;
    }
};

TEST_F(WeaponMagazine, AMagazineOfOneFiresOnceThenWaitsForAReloadFromTheReserve)
{
    WeaponBase& gun = AddWeapon();
    // Set after AddWeapon has closed its scope, so these amounts replace whatever the gun began
    // with.
    gun.m_IsInfinityAmmo = false;
    gun.m_CurrentMagazine = 1;
    gun.m_CurrentAmmo = 4;
    m_Harness.Step();
    gun.Shoot();
    EXPECT_EQ(shots.times.size(), 1u);
    EXPECT_EQ(gun.m_CurrentMagazine, 0);
    // Twice the half-second interval, so the refusal below comes from the empty magazine and not
    // from the fire rate.
    m_Harness.StepSeconds(1.0f);
    gun.Shoot();
    EXPECT_EQ(shots.times.size(), 1u) << "empty magazine";

    gun.Reload();
    EXPECT_TRUE(gun.m_IsReloading);
    m_Harness.StepSeconds(1.0f);
    gun.Shoot();
    EXPECT_EQ(shots.times.size(), 1u) << "still reloading";
    // 1.6 s since Reload: the gun was still busy at 1.0 s and must be ready by now.
    m_Harness.StepSeconds(0.6f);
    EXPECT_FALSE(gun.m_IsReloading);
    // All 4 in reserve move over, which leaves 0 there and the magazine short of full.
    EXPECT_EQ(gun.m_CurrentMagazine, 4) << "the smaller of the room (6) and the reserve (4)";
    EXPECT_EQ(gun.m_CurrentAmmo, 0);
    gun.Shoot();
    EXPECT_EQ(shots.times.size(), 2u);

    gun.Reload();
    EXPECT_FALSE(gun.m_IsReloading) << "an empty reserve starts no reload";
}

TEST_F(WeaponMagazine, InfiniteAmmoKeepsTheMagazineAndTheShotFollowsTheMuzzle)
{
    WeaponBase& gun = AddWeapon();
    // A quarter turn about y takes forward from +z to +x, hence the (1, 0, 0) expected below.
    gun.m_FirePoint->GetTransform().SetPositionAndRotation({3, 1, 2}, engine::Quaternion::Euler(0, 90, 0));
    m_Harness.Step();
    gun.Shoot();
    ASSERT_EQ(shots.times.size(), 1u);
    EXPECT_EQ(gun.m_CurrentMagazine, 100);
    ExpectNear(shots.balls[0]->GetTransform().GetPosition(), {3, 1, 2}, 1e-5f, "at the muzzle");
    ExpectNear(shots.balls[0]->GetTransform().Forward(), {1, 0, 0}, 1e-5f, "with the muzzle's rotation");
}

TEST_F(WeaponMagazine, TheSimpleCanonFiresEveryFrameAtItsRateWithoutVelocity)
{
    engine::SceneObject& o = Scene().CreateObject("canon");
    engine::SceneObject& muzzle = Scene().CreateObject("muzzle", &o.GetTransform());
    {
        engine::ConstructionScope scope(m_Harness.GetWorld());
        Canon& canon = o.AddComponent<Canon>();
        canon.m_WeaponSO = weapon;
        canon.m_FirePoint = &muzzle;
        canon.m_IsInfinityAmmo = false;
        canon.m_CurrentMagazine = 0; // the variant does not look at the magazine
    }
    m_Harness.SetFrameDelta(0.1f);
    m_Harness.StepSeconds(1.95f);
    // Nothing calls Shoot here; stepping alone fires. Shots at about 0.1, 0.6, 1.1 and 1.6 s make
    // 4, and the next would fall at 2.1 s, after the end.
    EXPECT_EQ(shots.times.size(), 4u);
    // Only x and z are compared, because gravity has already changed y.
    const Vector3 v = shots.balls[0]->GetComponent<engine::Rigidbody>()->GetVelocity();
    EXPECT_EQ(v.x, 0.0f) << "no launch velocity: the ball only falls";
    EXPECT_EQ(v.z, 0.0f);
}

TEST_F(WeaponMagazine, TheCanonWorksOutTheTimedArcToItsTarget)
{
    engine::SceneObject& o = Scene().CreateObject("canon");
    engine::SceneObject& target = Scene().CreateObject("target");
    target.GetTransform().SetPosition({0, 0, 10});
    Canon& canon = o.AddComponent<Canon>();
    // Switched off before any step, as this test wants just the calculation and no shots.
    canon.SetEnabled(false);
    canon.m_TempTargetPoint = &target;
    canon.m_Time = 2.0f;
    const Canon::TimedLaunch launch = canon.ComputeTimedLaunch();
    // 10 units in 2 s: 5 u/s across, 9.81 u/s up at launch.
    EXPECT_NEAR(launch.angle, std::atan2(9.81f, 5.0f) * LaunchAngle::kRadToDeg, 1e-3f);
    EXPECT_NEAR(launch.speed, std::sqrt(5.0f * 5.0f + 9.81f * 9.81f), 1e-3f);
}

} // namespace
