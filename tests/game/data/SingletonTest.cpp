/*
 * Checks that a world holds one instance of each singleton type, and what becomes of it when
 * duplicates, scene loads and destruction come along. TestManager and TestScreen stand for the two
 * kinds: the first moves to the persistent scene and outlives its own, the second stays in the
 * scene that holds it and goes with it. Instance finds or creates an object, while Registered only
 * reports the current one or null, so the tests use Registered where creating one would hide the
 * result. A Step lets waking and destruction take effect before the checks.
 */
#include "game/data/Singleton.h"

#include "engine/core/Handle.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/data/AbstractSingleton.h"

#include <gtest/gtest.h>

namespace
{

using engine::SceneObject;
using engine::testing::Harness;

class TestManager : public Singleton<TestManager>
{
public:
    // Counts OnEnable calls, so a test can tell that the surviving manager was enabled once and
    // not again by its move to the persistent scene.
    int enables = 0;
    void Awake() override { Singleton<TestManager>::Awake(); }
    void OnEnable() override { ++enables; }
};

class TestScreen : public AbstractSingleton<TestScreen>
{
};

// Something else on the duplicate's object, destroyed with it.
class Passenger : public engine::Component
{
};

bool IsPersistent(engine::World& world, const engine::Component& c)
{
    return &c.GetScene() == world.Scenes().FindPersistentScene();
}

TEST(DataSingleton, ReadingCreatesOneNamedObject)
{
    Harness h;
    engine::World& world = h.GetWorld();
    TestManager& manager = TestManager::Instance(world);
    EXPECT_EQ(&TestManager::Instance(world), &manager);
    EXPECT_EQ(manager.GetSceneObject().GetName(), "TestManager");
    EXPECT_TRUE(IsPersistent(world, manager));

    TestScreen& screen = TestScreen::Instance(world);
    EXPECT_EQ(&TestScreen::Instance(world), &screen);
    EXPECT_EQ(screen.GetSceneObject().GetName(), "TestScreen");
    EXPECT_FALSE(IsPersistent(world, screen)) << "stays in the scene that holds it";
    // After a frame the persistent scene still holds a single object, the manager: the repeated
    // Instance calls made no second one, and the screen did not move there.
    h.Step();
    EXPECT_EQ(world.Scenes().FindPersistentScene()->GetObjects().size(), 1u);
}

TEST(DataSingleton, TheFirstOfTwoStaysAndTheSecondsObjectIsDestroyed)
{
    Harness h;
    TestManager& kept = h.GetScene().CreateObject("first").AddComponent<TestManager>();
    SceneObject& duplicate = h.GetScene().CreateObject("second");
    // Handles are used for what is expected to die, because they test as false afterwards; a plain
    // reference such as kept is right only for the survivor.
    engine::Handle<Passenger> passenger = &duplicate.AddComponent<Passenger>();
    engine::Handle<TestManager> second = &duplicate.AddComponent<TestManager>();
    h.Step();
    EXPECT_FALSE(second) << "the later one destroyed its object";
    EXPECT_FALSE(passenger) << "with everything else on it";
    EXPECT_EQ(&TestManager::Instance(h.GetWorld()), &kept);
    EXPECT_EQ(kept.enables, 1);

    TestScreen& screen = h.GetScene().CreateObject("screen").AddComponent<TestScreen>();
    engine::Handle<TestScreen> other = &h.GetScene().CreateObject("screen2").AddComponent<TestScreen>();
    h.Step();
    EXPECT_FALSE(other);
    EXPECT_EQ(&TestScreen::Instance(h.GetWorld()), &screen);
}

TEST(DataSingleton, SceneLoadsKeepTheSingletonAndReplaceTheSceneBoundOne)
{
    Harness h;
    engine::World& world = h.GetWorld();
    world.Scenes().RegisterBuilder("Level",
                                   [](engine::Scene& scene)
                                   {
                                       scene.CreateObject("manager").AddComponent<TestManager>();
                                       scene.CreateObject("screen").AddComponent<TestScreen>();
                                       return engine::Status::Ok();
                                   });
    // Steps up to 10 frames until the load is done. The lambda returns nothing because the ASSERT
    // macros need a void function.
    auto load = [&]
    {
        engine::AsyncOperation op = world.Scenes().LoadSceneAsync("Level");
        ASSERT_TRUE(h.StepUntil([&] { return op.IsDone(); }, 10));
        ASSERT_FALSE(op.Failed()) << op.Error();
    };
    auto unload = [&]
    {
        engine::AsyncOperation op =
            world.Scenes().UnloadSceneAsync(world.Scenes().GetSceneByPath("Level")->GetHandle());
        ASSERT_TRUE(h.StepUntil([&] { return op.IsDone(); }, 10));
    };
    load();
    // Registered instead of Instance: a missing object must show up as null here and not be
    // replaced by a newly created one.
    TestManager* manager = TestManager::Registered(world);
    TestScreen* screen = TestScreen::Registered(world);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(IsPersistent(world, *manager));
    unload();
    EXPECT_EQ(TestManager::Registered(world), manager);
    EXPECT_EQ(TestScreen::Registered(world), nullptr) << "gone with its scene: reads as none";
    load();
    EXPECT_EQ(&TestManager::Instance(world), manager) << "the reloaded scene's copy was discarded";
    TestScreen& next = TestScreen::Instance(world);
    EXPECT_EQ(next.GetScene().GetPath(), "Level") << "the new scene's one is found";
    EXPECT_EQ(manager->enables, 1);
}

TEST(DataSingleton, AnInstanceReadBeforeItsObjectWokeIsSpared)
{
    Harness h;
    engine::Handle<TestManager> early;
    {
        // The scope holds back waking until it closes, so Instance meets a component that has not
        // run Awake. When it wakes later it is already the known instance, and must not take
        // itself for a duplicate and destroy its object.
        engine::ConstructionScope scope(h.GetWorld());
        early = &h.GetScene().CreateObject("manager").AddComponent<TestManager>();
        EXPECT_EQ(&TestManager::Instance(h.GetWorld()), early.Get()) << "found by the search before waking";
    }
    h.Step();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->enables, 1);
    EXPECT_TRUE(IsPersistent(h.GetWorld(), *early));
}

TEST(DataSingleton, TheReferenceReadsAsNoneOnceDestroyedAndIsPerWorld)
{
    Harness a;
    Harness b;
    TestManager& inA = TestManager::Instance(a.GetWorld());
    TestManager& inB = TestManager::Instance(b.GetWorld());
    EXPECT_NE(&inA, &inB);
    EXPECT_EQ(TestManager::Registered(a.GetWorld()), &inA);
    a.GetWorld().Destroy(inA.GetSceneObject());
    a.Step();
    EXPECT_EQ(TestManager::Registered(a.GetWorld()), nullptr);
    // Destroying the manager in one world leaves the other world's reference alone.
    EXPECT_EQ(TestManager::Registered(b.GetWorld()), &inB);
    TestManager& again = TestManager::Instance(a.GetWorld());
    EXPECT_EQ(again.GetSceneObject().GetName(), "TestManager") << "a fresh one is created";
}

} // namespace
