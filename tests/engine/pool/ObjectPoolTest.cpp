/*
 * Checks that a pool hands returned prefab copies out again and that a reused copy behaves like a
 * new one. Tests spawn copies through the world's ObjectPool, change them, return them at once or
 * after a delay, and then compare object addresses, free counts and the counters of a small
 * component. Returning a copy is the step that restores it, hides it and stops its running work,
 * while spawning places and activates it. Because a reused copy is the same object, references
 * taken in one life are read again in the next. Later tests cover scene unloading, paused time,
 * misuse and the choice of scene.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/pool/PoolResettable.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TaskRunner.h"
#include "engine/testing/CaseName.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{

using engine::ObjectPool;
using engine::Prefab;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using engine::testing::Harness;

// The behaviour of a pooled bomb-like item: lifecycle counts, one field that survives lives
// (as the game wants for an item's last owner) and one that OnPoolReset clears.
class Fuse : public engine::Component, public engine::PoolResettable
{
public:
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    // Runs once for each return to the pool. It leaves radius alone on purpose, so that a test can
    // tell fields cleared here from fields that carry over.
    void OnPoolReset() override
    {
        ++resets;
        burnt = false;
    }
    void Boom() { ++booms; }
    // Raises booms half a second after it starts, which shows whether a task outlived the life
    // that started it.
    engine::Task Burn()
    {
        co_await engine::WaitForSeconds{0.5f};
        ++booms;
    }
    // These are not cleared by OnPoolReset, so they add up over all lives of one copy: two spawns
    // with a return between them give enables 2 and disables 1.
    int awakes = 0, starts = 0, enables = 0, disables = 0, resets = 0, booms = 0;
    float radius = 2.0f; // kept across lives
    bool burnt = false;  // reset for every life
};

// Has no behaviour; tests use it as a component whose presence or enabled flag can be checked.
class Extra : public engine::Component
{
};

// The tag, the model's offset of (0, 1, 0) and the inactive fx child are the values that the reset
// tests expect to find again, so a change here must be matched there.
Prefab MakeBomb()
{
    return Prefab("Bomb",
                  [](SceneObject& root)
                  {
                      root.SetTag("Item");
                      root.AddComponent<Fuse>();
                      SceneObject& model = root.GetScene().CreateObject("model", &root.GetTransform());
                      model.GetTransform().SetLocalPosition({0, 1, 0});
                      SceneObject& fx = root.GetScene().CreateObject("fx", &root.GetTransform());
                      fx.SetActive(false);
                  });
}

// Looks at direct children only and returns the first match, or nullptr when there is none. Most
// callers dereference the result at once, so the name must exist.
SceneObject* Child(SceneObject& root, const std::string& name)
{
    for (engine::Transform* t : root.GetTransform().GetChildren())
    {
        if (t->GetSceneObject().GetName() == name)
        {
            return &t->GetSceneObject();
        }
    }
    return nullptr;
}

class PoolRig : public ::testing::Test
{
protected:
    // A frame of 1/16 second is exact in binary, so delays such as 0.25, 0.5 or 1 second fall on
    // whole frames (4, 8 and 16) without rounding drift.
    PoolRig() : bomb(MakeBomb()) { h.SetFrameDelta(1.0f / 16.0f); }
    ObjectPool& pool() { return ObjectPool::Of(h.GetWorld()); }
    SceneObject& Spawn(Vector3 at = {}) { return pool().Spawn(bomb, at, Quaternion::Identity()); }

    Harness h;
    Prefab bomb;
};

// --- reuse ---------------------------------------------------------------------------------

// A script of pool operations on named copies: "spawn x", "return x", "return x after N"
// (seconds), "wait N" (seconds), "prewarm N".
struct ReuseCase
{
    const char* name;
    std::vector<std::string> script;
    std::size_t distinctObjects; // copies ever made
    std::size_t free;            // free copies at the end
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ReuseCase& c, std::ostream* os)
{
    *os << c.name;
}

class PoolReuse : public PoolRig, public ::testing::WithParamInterface<ReuseCase>
{
};

TEST_P(PoolReuse, CopiesAreReusedInsteadOfMade)
{
    const ReuseCase& c = GetParam();
    h.GetScene();
    std::map<std::string, SceneObject*> named;
    // Holds addresses, so a copy that is handed out twice counts once.
    std::set<const SceneObject*> made;
    for (const std::string& line : c.script)
    {
        // Splits at the first space only: "return a after 1" gives the verb "return" and the rest
        // "a after 1".
        const auto space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = line.substr(space + 1);
        if (verb == "spawn")
        {
            // A name refers to the copy it was last given, so two names may point to the same
            // object after a reuse.
            named[rest] = &Spawn();
            made.insert(named[rest]);
        }
        else if (verb == "return")
        {
            const auto after = rest.find(" after ");
            if (after == std::string::npos)
            {
                pool().Despawn(*named[rest]);
            }
            else
            {
                // The separator is 7 characters long. In "a after 0.5" it is found at 1, so the
                // name is "a" and the number starts at 8.
                pool().Despawn(*named[rest.substr(0, after)], std::stof(rest.substr(after + 7)));
            }
        }
        else if (verb == "wait")
        {
            h.StepSeconds(std::stof(rest));
        }
        else if (verb == "prewarm")
        {
            pool().Prewarm(bomb, std::stoi(rest));
            // Prewarmed copies come from no Spawn call, so they are collected from the scene. Live
            // copies found on the way are already in the set and change nothing.
            for (const auto& o : h.GetScene().GetObjects())
            {
                if (ObjectPool::IsPooledCopy(*o))
                {
                    made.insert(o.get());
                }
            }
        }
    }
    EXPECT_EQ(made.size(), c.distinctObjects) << c.name;
    EXPECT_EQ(pool().GetFreeCount(bomb), c.free) << c.name;
}

// In the stale return case the copy goes back at once and b takes it over; when the old delay of 1
// second runs out during the wait, b must stay live, so free is 0. In the case of two delayed
// returns, the first takes effect at 0.5, b reuses the copy at 0.75, and the second, due at 1,
// must not touch it. For "prewarm tops up", two free copies already satisfy both later calls, so
// the total stays at 2.
INSTANTIATE_TEST_SUITE_P(
    Pool, PoolReuse,
    ::testing::Values(
        ReuseCase{"a returned copy is handed out again", {"spawn a", "return a", "spawn b"}, 1, 0},
        ReuseCase{"two live copies are two objects", {"spawn a", "spawn b", "return a", "return b"}, 2, 2},
        ReuseCase{"last returned is first reused",
                  {"spawn a", "spawn b", "return a", "return b", "spawn c", "spawn d"},
                  2,
                  0},
        ReuseCase{"a delayed return waits for its time",
                  {"spawn a", "return a after 1", "wait 0.5", "spawn b"},
                  2,
                  0},
        ReuseCase{
            "after the delay the copy is free", {"spawn a", "return a after 1", "wait 1", "spawn b"}, 1, 0},
        ReuseCase{"prewarmed copies serve the first spawns", {"prewarm 3", "spawn a", "spawn b"}, 3, 1},
        ReuseCase{"prewarm tops up, never piles on",
                  {"prewarm 2", "prewarm 2", "spawn a", "return a", "prewarm 1"},
                  2,
                  2},
        ReuseCase{"a stale delayed return does not take the next life",
                  {"spawn a", "return a after 1", "return a", "spawn b", "wait 2"},
                  1,
                  0},
        ReuseCase{"two delayed returns of one life return it once",
                  {"spawn a", "return a after 0.5", "return a after 1", "wait 0.75", "spawn b", "wait 1"},
                  1,
                  0}),
    engine::testing::CaseName{});

TEST_F(PoolRig, PoolSpawnPlacesTheCopyAndRunsLifecycleLikeAFreshCopy)
{
    SceneObject& parent = h.GetScene().CreateObject("stack");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The position given to Spawn is in world space even under a parent: 12 with the parent at 10
    // leaves a local x of 2.
    SceneObject& a = pool().Spawn(bomb, {12, 3, 0}, Quaternion::Euler(0, 90, 0), &parent.GetTransform());
    EXPECT_EQ(a.GetTransform().GetParent(), &parent.GetTransform());
    EXPECT_EQ(a.GetTransform().GetPosition(), (Vector3{12, 3, 0}));
    EXPECT_EQ(a.GetTransform().GetLocalPosition(), (Vector3{2, 3, 0}));
    EXPECT_EQ(a.GetName(), "Bomb");
    Fuse& fuse = *a.GetComponent<Fuse>();
    h.Step();
    EXPECT_EQ(fuse.awakes, 1);
    EXPECT_EQ(fuse.starts, 1);
    pool().Despawn(a);
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_TRUE(a.IsHidden()) << "waiting copies are hidden from searches";
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr) << "a returned copy leaves its parent";
    // The only Fuse in the scene sits on the hidden copy, so the search has to come back empty.
    EXPECT_EQ(h.GetScene().FindComponent<Fuse>(true), nullptr);
    SceneObject& again = Spawn({1, 2, 3});
    h.Step();
    // The checks below read fuse, taken from the first life, so they mean something only if this
    // is the same object.
    ASSERT_EQ(&again, &a);
    EXPECT_EQ(again.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(again.GetTransform().GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(fuse.awakes, 1) << "Awake and Start run once per copy";
    EXPECT_EQ(fuse.starts, 1);
    EXPECT_EQ(fuse.enables, 2) << "OnEnable runs on every spawn";
    EXPECT_EQ(fuse.disables, 1);
}

// Copies built alike share one record of how they were built; a factory that builds each copy
// differently must still get each one back as it built that one.
TEST(Pool, CopiesBuiltDifferentlyComeBackAsEachWasBuilt)
{
    Harness h;
    int built = 0;
    Prefab varied("Varied",
                  [&built](SceneObject& root)
                  {
                      // The counter grows with every build, so copies 0 and 2 are even and copies
                      // 1 and 3 are odd.
                      const bool odd = built++ % 2 == 1;
                      root.SetTag(odd ? "Odd" : "Even");
                      root.AddComponent<Extra>().SetEnabled(!odd);
                      SceneObject& part = root.GetScene().CreateObject("part", &root.GetTransform());
                      part.GetTransform().SetLocalPosition({odd ? 1.0f : 2.0f, 0, 0});
                      part.SetActive(odd);
                  });
    ObjectPool& pool = ObjectPool::Of(h.GetWorld());
    std::vector<SceneObject*> copies;
    // All four copies are live before the first return, which forces the factory to run four
    // times.
    for (int i = 0; i < 4; ++i)
    {
        copies.push_back(&pool.Spawn(varied, {}, Quaternion::Identity()));
    }
    for (SceneObject* copy : copies)
    {
        copy->SetTag("Changed");
        copy->GetComponent<Extra>()->SetEnabled(true);
        SceneObject& part = *Child(*copy, "part");
        part.GetTransform().SetLocalPosition({9, 9, 9});
        part.SetActive(true);
        pool.Despawn(*copy);
    }
    // No copy has been spawned again yet, so this shows that the state is restored by the return
    // and not by the next spawn.
    for (std::size_t i = 0; i < copies.size(); ++i)
    {
        const bool odd = i % 2 == 1;
        const SceneObject& part = *Child(*copies[i], "part");
        EXPECT_EQ(copies[i]->GetTag(), odd ? "Odd" : "Even") << i;
        EXPECT_EQ(copies[i]->GetComponent<Extra>()->IsEnabled(), !odd) << i;
        EXPECT_EQ(part.GetTransform().GetLocalPosition(), (Vector3{odd ? 1.0f : 2.0f, 0, 0})) << i;
        EXPECT_EQ(part.IsActiveSelf(), odd) << i;
    }
}

TEST_F(PoolRig, PoolPrewarmedCopiesWakeOnTheirFirstSpawn)
{
    pool().Prewarm(bomb, 1);
    const SceneObject* waiting = nullptr;
    for (const auto& o : h.GetScene().GetObjects())
    {
        if (ObjectPool::IsPooledCopy(*o))
        {
            waiting = o.get();
        }
    }
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetComponent<Fuse>()->awakes, 0) << "a waiting copy has not woken";
    SceneObject& a = Spawn();
    EXPECT_EQ(&a, waiting);
    // No frame has run since Spawn, so Awake and OnEnable must both happen inside that call.
    EXPECT_EQ(a.GetComponent<Fuse>()->awakes, 1);
    EXPECT_EQ(a.GetComponent<Fuse>()->enables, 1);
}

// --- the reset contract --------------------------------------------------------------------

TEST_F(PoolRig, PoolReturnRestoresWhatTheLifeChanged)
{
    SceneObject& a = Spawn();
    h.Step();
    Fuse& fuse = *a.GetComponent<Fuse>();
    SceneObject& model = *Child(a, "model");
    // The references to the children are used again after the return, which works because the pool
    // keeps the prefab's own objects.
    SceneObject& fx = *Child(a, "fx");
    // A busy life: everything the game might do to a carried bomb.
    model.GetTransform().SetLocalPosition({5, 5, 5});
    a.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    fx.SetActive(true);
    a.SetTag("Carried");
    fuse.radius = 3.5f;
    fuse.burnt = true;
    a.AddComponent<Extra>();
    // The rider hangs below a child that the prefab built, so the return has to search deeper than
    // the root's direct children.
    SceneObject& rider = h.GetScene().CreateObject("rider", &model.GetTransform());
    // Due 0.25 seconds from now, but the copy is returned before any further frame runs, so the
    // call is still pending at that moment.
    fuse.Invoke(engine::StringHash("Boom"), 0.25f, &Fuse::Boom);
    const engine::TweenHandle jump = engine::TweenSystem::Of(h.GetWorld()).Jump(a, {9, 0, 0}, 1, 1, 0.25f);
    engine::TweenSystem::Of(h.GetWorld()).OnComplete<&Fuse::Boom>(jump, &fuse);

    pool().Despawn(a);
    EXPECT_EQ(fuse.resets, 1);
    EXPECT_FALSE(fuse.burnt) << "OnPoolReset cleared the component's own field";
    EXPECT_FLOAT_EQ(fuse.radius, 3.5f) << "fields OnPoolReset leaves alone carry over";
    EXPECT_EQ(rider.GetTransform().GetParent(), nullptr) << "a foreign child is moved out, not taken along";
    EXPECT_TRUE(rider.IsActiveInHierarchy());
    EXPECT_FALSE(engine::TweenSystem::Of(h.GetWorld()).IsActive(jump));

    SceneObject& again = Spawn();
    ASSERT_EQ(&again, &a);
    EXPECT_EQ(model.GetTransform().GetLocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(again.GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(fx.IsActiveSelf()) << "children get the active flag the prefab gave them";
    EXPECT_EQ(again.GetTag(), "Item");
    // Ten frames last 0.625 seconds, longer than the 0.25 of the delayed call, so a call left over
    // from the old life would have raised booms by now. A jump still running would also have moved
    // the copy away from the origin.
    h.Step(10);
    EXPECT_EQ(again.GetComponent<Extra>(), nullptr) << "a component added during the life is gone";
    EXPECT_EQ(fuse.booms, 0) << "no delayed call or tween callback of the old life reaches the new one";
    EXPECT_EQ(again.GetTransform().GetPosition(), (Vector3{0, 0, 0}));
}

TEST_F(PoolRig, PoolReturnStopsTheTasksOfTheOldLife)
{
    SceneObject& a = Spawn();
    Fuse& fuse = *a.GetComponent<Fuse>();
    fuse.StartTask(fuse.Burn());
    pool().Despawn(a);
    // Puts the copy back into use, so that a task which was merely paused by the return would get
    // its chance to go on. The full second stepped next is twice the wait in Burn.
    Spawn();
    h.StepSeconds(1.0f);
    EXPECT_EQ(fuse.booms, 0);
}

// Returns its own object from inside its frame task and from its Update, as a bomb does after
// exploding.
class SelfReturning : public engine::Component
{
public:
    void Update() override
    {
        if (returnInUpdate)
        {
            // Cleared before the return, because the pool does not reset this field; left set, it
            // would make the copy return itself again in its next life.
            returnInUpdate = false;
            engine::ObjectPool::Of(GetWorld()).Despawn(GetSceneObject());
        }
    }
    engine::Task Explode()
    {
        co_await engine::WaitForSeconds{0.1f};
        engine::ObjectPool::Of(GetWorld()).Despawn(GetSceneObject());
        ++afterReturn; // the task is stopped by the return but finishes this step
        // The return has stopped the task, so it is suspended here and the second increment is not
        // reached.
        co_await engine::NextFrame{};
        ++afterReturn;
    }
    bool returnInUpdate = false;
    int afterReturn = 0;
};

TEST_F(PoolRig, PoolCopiesMayReturnThemselves)
{
    const Prefab selfish("Selfish", [](SceneObject& root) { root.AddComponent<SelfReturning>(); });
    SceneObject& a = pool().Spawn(selfish, {}, Quaternion::Identity());
    auto& behaviour = *a.GetComponent<SelfReturning>();
    behaviour.StartTask(behaviour.Explode());
    // Covers the 0.1 second wait and several frames more, enough for a task that was not stopped
    // to reach its second increment.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_EQ(behaviour.afterReturn, 1) << "the stopped task never resumes";
    SceneObject& b = pool().Spawn(selfish, {}, Quaternion::Identity());
    ASSERT_EQ(&b, &a);
    behaviour.returnInUpdate = true;
    h.Step(2);
    EXPECT_FALSE(b.IsActiveSelf());
    // Both returns were of the same copy, one from a task and one from Update, and it is listed
    // once.
    EXPECT_EQ(pool().GetFreeCount(selfish), 1u);
}

TEST_F(PoolRig, PoolCopyWithABrokenStructureIsNotReused)
{
    SceneObject& a = Spawn();
    // Takes away a child that the prefab built, so the pool can no longer restore the copy to its
    // original shape.
    h.GetWorld().DestroyImmediate(*Child(a, "fx"));
    // Has to exist before the return, since the warning is logged during that call.
    engine::LogCapture capture(h.GetWorld().GetLog());
    pool().Despawn(a);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "lost part of its prefab structure"));
    h.Step();
    EXPECT_EQ(pool().GetFreeCount(bomb), 0u);
    SceneObject& b = Spawn();
    EXPECT_NE(Child(b, "fx"), nullptr) << "the next spawn is a whole, fresh copy";
}

// --- lifetime ------------------------------------------------------------------------------

TEST_F(PoolRig, PoolForgetsCopiesDestroyedWithTheirScene)
{
    engine::Scene& level = h.GetWorld().Scenes().CreateScene("Level");
    // Spawns without a parent go to the active scene, so this is what puts the three copies into
    // the level.
    ASSERT_TRUE(h.GetWorld().Scenes().SetActiveScene(level.GetHandle()));
    SceneObject& tile = Spawn();    // lives in the level
    SceneObject& loose = Spawn();   // waiting for its delayed return
    SceneObject& waiting = Spawn(); // already back in the pool
    pool().Despawn(loose, 1.0f);
    pool().Despawn(waiting);
    (void)tile;
    (void)h.GetWorld().Scenes().UnloadSceneAsync(level.GetHandle());
    // The unload is asynchronous and needs frames to finish. Two frames are 0.125 seconds, so the
    // return delayed by 1 second is still outstanding when the scene goes away.
    h.Step(2);
    EXPECT_EQ(pool().GetFreeCount(bomb), 0u);
    h.StepSeconds(2.0f); // the delayed return falls due for a copy that no longer exists
    EXPECT_EQ(pool().GetPendingReturnCount(), 0u);
    SceneObject& fresh = Spawn(); // in the remaining scene
    EXPECT_EQ(&fresh.GetScene(), &h.GetScene());
    EXPECT_EQ(pool().GetFreeCount(bomb), 0u);
}

TEST_F(PoolRig, PoolDelayedReturnsRunOnGameTime)
{
    SceneObject& a = Spawn();
    pool().Despawn(a, 0.5f);
    h.GetWorld().Time().SetTimeScale(0);
    // Sixty frames would be 3.75 seconds of running time, well past the delay of 0.5, but at scale
    // 0 no game time goes by.
    h.Step(60);
    EXPECT_TRUE(a.IsActiveSelf()) << "a paused game does not return copies";
    h.GetWorld().Time().SetTimeScale(1);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(a.IsActiveSelf());
}

TEST_F(PoolRig, PoolMisusedReturnsAreReported)
{
    SceneObject& a = Spawn();
    SceneObject& stranger = h.GetScene().CreateObject("stranger");
    engine::LogCapture capture(h.GetWorld().GetLog());
    pool().Despawn(a);
    pool().Despawn(a);
    // A second return is only reported: the copy stays in the pool, where the count below still
    // finds it once.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'Bomb' was returned while already in the pool"));
    EXPECT_EQ(pool().GetFreeCount(bomb), 1u) << "not listed twice";
    pool().Despawn(stranger);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Warning, "'stranger' was returned but is not a pooled copy"));
    // A stranger cannot be kept for reuse, so the pool destroys it instead; no frame has run yet,
    // so the destruction is still pending.
    EXPECT_TRUE(stranger.IsPendingDestroy());
}

TEST_F(PoolRig, PoolSpawnsIntoTheActiveSceneOrTheParentsScene)
{
    engine::Scene& boot = h.GetScene();
    SceneObject& inBoot = Spawn();
    // Leaves one free copy in the first scene, the one that the two spawns below must skip and
    // then take.
    pool().Despawn(inBoot);
    engine::Scene& level = h.GetWorld().Scenes().CreateScene("Level");
    ASSERT_TRUE(h.GetWorld().Scenes().SetActiveScene(level.GetHandle()));
    SceneObject& inLevel = Spawn();
    EXPECT_NE(&inLevel, &inBoot) << "a free copy of another scene is not pulled into the active scene";
    EXPECT_EQ(&inLevel.GetScene(), &level);
    SceneObject& holder = level.CreateObject("holder");
    // The copy spawned before is still live, so the free one from the first scene is the only
    // candidate, and parenting it moves it into the holder's scene.
    SceneObject& carried = pool().Spawn(bomb, {}, Quaternion::Identity(), &holder.GetTransform());
    EXPECT_EQ(&carried, &inBoot) << "under a parent any free copy serves";
    EXPECT_EQ(&carried.GetScene(), &level);
    (void)boot;
}

} // namespace
