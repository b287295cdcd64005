// One fixed step of a 100×100 field of per-tile box colliders with two characters and a few
// dynamic bodies, beside the same world whose ground is one merged box: the engine merges
// static tiles per chunk, so the tiles should cost next to nothing per step. For context, the
// same comparison on bare Bullet (one Bullet object per tile) runs beside them.
#include "AllocationCounter.h"
#include "PairTimer.h"

#include "engine/motion/KinematicCharacterController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int kSide = 100;

// Runs in a circle so that both characters sweep and move every step.
class CircleRunner : public engine::KinematicCharacterController
{
public:
    // Added to the clock as an angle in radians, so that the two characters head in different
    // directions.
    float phase = 0.0f;

protected:
    void HandleInput() override
    {
        const float t = Time().Time() + phase;
        SetMoveDirection({std::cos(t), 0.0f, std::sin(t)});
    }
};

// Keeps the dynamic bodies awake by kicking them now and then.
class Kicker : public engine::Component
{
public:
    void FixedUpdate() override
    {
        // The counter is raised before the test, so the first kick comes on step 40 rather than on
        // step 1.
        if (++m_Steps % 40 == 0)
        {
            // The result is used without a null check: the object must carry a Rigidbody, which
            // StepWorld adds just before the Kicker.
            GetComponent<engine::Rigidbody>()->AddForce({0.0f, 300.0f, 0.0f});
        }
    }

private:
    int m_Steps = 0;
};

// Both variants offer the same ground, 100 by 100 with its top at y = 0, and the same moving
// objects; they differ in whether 10,000 colliders or a single one make it up.
struct StepWorld
{
    explicit StepWorld(bool tiles)
    {
        // The same 0.02 that BareBullet::Step passes to Bullet, so both comparisons advance by
        // equal time.
        harness.SetFrameDelta(0.02f);
        engine::Scene& scene = harness.GetScene();
        if (tiles)
        {
            for (int z = 0; z < kSide; ++z)
            {
                for (int x = 0; x < kSide; ++x)
                {
                    engine::SceneObject& o = scene.CreateObject("tile");
                    // Half a tile of offset puts tile edges on whole coordinates, so the field
                    // spans 0 to 100 like the single box centred at 50.
                    o.GetTransform().SetPosition(
                        {static_cast<float>(x) + 0.5f, -0.25f, static_cast<float>(z) + 0.5f});
                    o.AddComponent<engine::BoxCollider>().SetSize({1.0f, 0.5f, 1.0f});
                }
            }
        }
        else
        {
            engine::SceneObject& o = scene.CreateObject("ground");
            o.GetTransform().SetPosition({kSide * 0.5f, -0.25f, kSide * 0.5f});
            o.AddComponent<engine::BoxCollider>().SetSize(
                {static_cast<float>(kSide), 0.5f, static_cast<float>(kSide)});
        }
        for (int i = 0; i < 2; ++i)
        {
            engine::SceneObject& c = scene.CreateObject("character");
            c.GetTransform().SetPosition({30.0f + 40.0f * static_cast<float>(i), 0.0f, 50.0f});
            c.AddComponent<CircleRunner>().phase = static_cast<float>(i) * 1.5f;
        }
        // The bodies start at x = 20, 35, 50 and 65, with 0.7 of air under each sphere of radius
        // 0.3.
        for (int i = 0; i < 4; ++i)
        {
            engine::SceneObject& b = scene.CreateObject("body");
            b.GetTransform().SetPosition({20.0f + 15.0f * static_cast<float>(i), 1.0f, 20.0f});
            b.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
            b.AddComponent<engine::Rigidbody>();
            b.AddComponent<Kicker>();
        }
        // Runs one second of game time outside the measurement, past the first landing and the
        // first kick.
        harness.Step(50);
    }
    engine::testing::Harness harness;
};

// The same scene on bare Bullet with its defaults: one object per tile.
struct BareBullet
{
    explicit BareBullet(bool tiles) : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config)
    {
        if (tiles)
        {
            tile = std::make_unique<btBoxShape>(btVector3(0.5f, 0.25f, 0.5f));
            for (int z = 0; z < kSide; ++z)
            {
                for (int x = 0; x < kSide; ++x)
                {
                    AddStatic(tile.get(),
                              btVector3(static_cast<float>(x) + 0.5f, -0.25f, static_cast<float>(z) + 0.5f));
                }
            }
        }
        else
        {
            // Half extents again: 50 each way from the centre at (50, -0.25, 50). In this variant
            // the tile member holds the whole ground.
            tile = std::make_unique<btBoxShape>(btVector3(kSide * 0.5f, 0.25f, kSide * 0.5f));
            AddStatic(tile.get(), btVector3(kSide * 0.5f, -0.25f, kSide * 0.5f));
        }
        // Bullet's capsule height runs between the centres of its end caps, so the full height is
        // 1.1 + 2 * 0.35 = 1.8. Placed at y = 0.92, the capsule clears the ground by 0.02.
        capsule = std::make_unique<btCapsuleShape>(0.35f, 1.1f);
        sphere = std::make_unique<btSphereShape>(0.3f);
        for (int i = 0; i < 2; ++i)
        {
            btRigidBody* k =
                AddBody(capsule.get(), 0.0f, btVector3(30.0f + 40.0f * static_cast<float>(i), 0.92f, 50.0f));
            // A body of mass 0 starts out static; this flag makes Bullet take its movement from
            // the motion state instead.
            k->setCollisionFlags(k->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet skips sleeping bodies when it reads kinematic motion states, so these must
            // stay awake.
            k->setActivationState(DISABLE_DEACTIVATION);
            kinematic.push_back(k);
        }
        for (int i = 0; i < 4; ++i)
        {
            dynamic.push_back(
                AddBody(sphere.get(), 1.0f, btVector3(20.0f + 15.0f * static_cast<float>(i), 1.0f, 20.0f)));
        }
        for (int i = 0; i < 50; ++i)
        {
            Step();
        }
    }
    ~BareBullet()
    {
        // Objects must leave the world before the vectors owning them are destroyed. Going
        // backwards is needed because each removal changes the array, and an upward loop would
        // skip entries.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }
    void AddStatic(btCollisionShape* shape, const btVector3& at)
    {
        // A plain collision object is static by default. It doesn't own the shape, which has to
        // outlive it.
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& at)
    {
        // Mass 0 keeps zero inertia, which Bullet treats as immovable; a dynamic body needs the
        // computed value to be able to spin.
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
        {
            shape->calculateLocalInertia(mass, inertia);
        }
        // Has to come before the body, which takes its starting transform from the motion state
        // just added.
        motions.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape, inertia));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void Step()
    {
        ++steps;
        for (std::size_t i = 0; i < kinematic.size(); ++i)
        {
            // The same heading rule as CircleRunner: elapsed time plus 1.5 radians for the second
            // character.
            const float t = static_cast<float>(steps) * 0.02f + static_cast<float>(i) * 1.5f;
            btTransform tr;
            kinematic[i]->getMotionState()->getWorldTransform(tr);
            // Speed 5 over 0.02 is 0.1 per step while the heading turns by 0.02 radians, which
            // closes a circle of radius about 5. The characters thus stay well inside the ground
            // and away from the bodies at z = 20.
            tr.setOrigin(tr.getOrigin() + btVector3(std::cos(t), 0.0f, std::sin(t)) * (5.0f * 0.02f));
            kinematic[i]->getMotionState()->setWorldTransform(tr);
        }
        if (steps % 40 == 0)
        {
            for (btRigidBody* b : dynamic)
            {
                // An impulse alone doesn't wake a sleeping body, so it is activated first.
                b->activate(true);
                // An impulse of 6 equals Kicker's force of 300 applied for one step: 300 * 0.02.
                b->applyCentralImpulse(btVector3(0.0f, 6.0f, 0.0f));
            }
        }
        // With zero substeps Bullet advances once by exactly the given time. Its accumulator,
        // which could run no step or two after rounding, stays out of play.
        world.stepSimulation(0.02f, 0, 0.02f);
    }

    // The world keeps pointers to the four members before it, so they are declared first and
    // destroyed last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btBoxShape> tile;
    std::unique_ptr<btCapsuleShape> capsule;
    std::unique_ptr<btSphereShape> sphere;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Plain pointers into bodies, which owns them.
    std::vector<btRigidBody*> kinematic;
    std::vector<btRigidBody*> dynamic;
    int steps = 0;
};

void BM_FixedStepTilesVsMergedGround(benchmark::State& state)
{
    StepWorld tiles(true);
    StepWorld merged(false);
    PairTimer timer;
    const std::uint64_t before = alloc_counter::Count();
    for (auto _ : state)
    {
        timer.TimeFirst([&] { tiles.harness.Step(); });
        timer.TimeSecond([&] { merged.harness.Step(); });
    }
    // The difference covers both worlds, so one iteration stands for two steps.
    const double allocs =
        static_cast<double>(alloc_counter::Count() - before) / static_cast<double>(state.iterations());
    state.counters["tiles_us"] = timer.FirstNs() / 1000.0;
    state.counters["merged_us"] = timer.SecondNs() / 1000.0;
    state.counters["ratio"] = timer.Ratio();
    state.counters["allocs_per_2_steps"] = allocs;
    // Read from the tiled world, to be set against the 10,000 tile colliders it was built from.
    state.counters["sim_objects"] =
        static_cast<double>(engine::PhysicsWorld::Of(tiles.harness.GetScene()).GetSimulationObjectCount());
}
BENCHMARK(BM_FixedStepTilesVsMergedGround)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BareBulletTilesVsMergedGround(benchmark::State& state)
{
    BareBullet tiles(true);
    BareBullet merged(false);
    PairTimer timer;
    for (auto _ : state)
    {
        // Both worlds have 50 steps behind them and move on together, so kicks fall in the same
        // iteration for both: step 80 is the 30th timed one.
        timer.TimeFirst([&] { tiles.Step(); });
        timer.TimeSecond([&] { merged.Step(); });
    }
    state.counters["tiles_us"] = timer.FirstNs() / 1000.0;
    state.counters["merged_us"] = timer.SecondNs() / 1000.0;
    state.counters["ratio"] = timer.Ratio();
}
BENCHMARK(BM_BareBulletTilesVsMergedGround)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
