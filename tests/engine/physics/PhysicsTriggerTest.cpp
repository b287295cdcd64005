/*
 * Moves spheres into and out of trigger volumes and compares the enter and exit entries that a
 * TriggerRecorder on each object writes. An entry names the other object, so a contact is checked
 * from both sides, in most tests next to a contact count or a layer rule. The tests share the
 * fixture's scene, except the table of endings, which builds a new harness for each case. Physics
 * results show up only after stepping, so a change is followed by a step before its log is read,
 * unless the test wants the effect at once.
 */
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsFixture;
using physics_test::TriggerRecorder;

namespace
{

using Log = std::vector<std::string>;

class PhysicsTrigger : public PhysicsFixture
{
protected:
    // A static trigger volume (a collecting area) with its own recorder.
    SceneObject& AddArea(const std::string& name, Vector3 center, Vector3 size)
    {
        SceneObject& o = Scene().CreateObject(name);
        o.GetTransform().SetPosition(center);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        o.AddComponent<TriggerRecorder>();
        return o;
    }
    // The component is dereferenced unchecked, so the object must carry a TriggerRecorder.
    static Log& LogOf(SceneObject& o) { return o.GetComponent<TriggerRecorder>()->log; }
    // Advances 0.02 seconds per requested step in one call, so StepFixed(3) simulates 0.06
    // seconds.
    void StepFixed(int steps = 1) { m_Harness.StepSeconds(0.02f * static_cast<float>(steps)); }
};

TEST_F(PhysicsTrigger, EnterAndExitReachBothObjects)
{
    // The box spans x from -1 to 1, while the hero at x = 5 with radius 0.4 reaches only down to
    // 4.6, so the first step must log nothing.
    SceneObject& area = AddArea("area", {0, 0.5f, 0}, {2, 1, 2});
    SceneObject& hero = AddKinematicSphere("hero", {5, 0.5f, 0}, 0.4f);
    StepFixed();
    EXPECT_TRUE(LogOf(hero).empty());

    hero.GetTransform().SetPosition({0.5f, 0.5f, 0});
    // Three steps inside the area still give a single enter entry: staying in contact is not
    // reported again.
    StepFixed(3);
    EXPECT_EQ(LogOf(hero), Log{"enter:area"});
    EXPECT_EQ(LogOf(area), Log{"enter:hero"});
    EXPECT_EQ(Physics().GetTriggerContactCount(), 1u);

    hero.GetTransform().SetPosition({5, 0.5f, 0});
    StepFixed();
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(LogOf(hero), (Log{"enter:area", "exit:area"}));
    EXPECT_EQ(LogOf(area), (Log{"enter:hero", "exit:hero"}));
    EXPECT_EQ(Physics().GetTriggerContactCount(), 0u);
}

TEST_F(PhysicsTrigger, SolidTriggerSwitchStartsAndEndsContacts)
{
    AddField(3, 3);
    BoxCollider& tile = Tile(1, 1, 3);
    SceneObject& hero = AddKinematicSphere("hero", {1.5f, 0.2f, 1.5f}, 0.25f); // sunk into the tile
    StepFixed(2);
    EXPECT_TRUE(LogOf(hero).empty()) << "solid against solid is no trigger contact";

    // Nothing moves from here on; the contact begins and ends only because the flag changes while
    // the two shapes overlap.
    tile.SetTrigger(true);
    StepFixed();
    EXPECT_EQ(LogOf(hero), Log{"enter:tile 1,1"});

    tile.SetTrigger(false);
    StepFixed();
    EXPECT_EQ(LogOf(hero), (Log{"enter:tile 1,1", "exit:tile 1,1"}));
}

TEST_F(PhysicsTrigger, DisablingOrDestroyingEitherSideEndsTheContact)
{
    enum class Ending
    {
        DisableArea,
        DestroyArea,
        DisableHeroCollider,
        DeactivateHero,
        DestroyHero,
    };
    struct Case
    {
        const char* name;
        Ending ending;
        Log heroLog;
        Log areaLog;
    };
    // A destroyed object gets no exit entry of its own, only the survivor does: after DestroyArea
    // the hero has enter and exit, the area just its enter.
    const std::vector<Case> cases = {
        {"area collider disabled",
         Ending::DisableArea,
         {"enter:area", "exit:area"},
         {"enter:hero", "exit:hero"}},
        {"area destroyed", Ending::DestroyArea, {"enter:area", "exit:area"}, {"enter:hero"}},
        {"hero collider disabled",
         Ending::DisableHeroCollider,
         {"enter:area", "exit:area"},
         {"enter:hero", "exit:hero"}},
        {"hero deactivated",
         Ending::DeactivateHero,
         {"enter:area", "exit:area"},
         {"enter:hero", "exit:hero"}},
        {"hero destroyed", Ending::DestroyHero, {"enter:area"}, {"enter:hero", "exit:hero"}},
    };
    for (const Case& c : cases)
    {
        engine::testing::Harness harness;
        engine::Scene& scene = harness.GetScene();
        Log areaLog;
        Log heroLog;
        SceneObject& area = scene.CreateObject("area");
        auto& box = area.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        // The recorder writes into a local log, so the entries can still be read once the object
        // and its components are destroyed.
        area.AddComponent<TriggerRecorder>().external = &areaLog;
        SceneObject& hero = scene.CreateObject("hero");
        auto& sphere = hero.AddComponent<SphereCollider>();
        hero.AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
        hero.AddComponent<TriggerRecorder>().external = &heroLog;
        harness.StepSeconds(0.05f);
        // Without this first contact the endings would prove nothing, so a failure here leaves the
        // whole test.
        ASSERT_EQ(heroLog, Log{"enter:area"}) << c.name;

        switch (c.ending)
        {
        case Ending::DisableArea:
            // No step follows, so the exit entries must be written during this call; only the two
            // Destroy cases step before the logs are compared.
            box.SetEnabled(false);
            break;
        case Ending::DestroyArea:
            harness.GetWorld().Destroy(area);
            harness.Step();
            break;
        case Ending::DisableHeroCollider:
            sphere.SetEnabled(false);
            break;
        case Ending::DeactivateHero:
            hero.SetActive(false);
            break;
        case Ending::DestroyHero:
            harness.GetWorld().Destroy(hero);
            harness.Step();
            break;
        }
        EXPECT_EQ(heroLog, c.heroLog) << c.name;
        EXPECT_EQ(areaLog, c.areaLog) << c.name;
        EXPECT_EQ(PhysicsWorld::Of(scene).GetTriggerContactCount(), 0u) << c.name;
        harness.StepSeconds(0.05f);
        EXPECT_EQ(PhysicsWorld::Of(scene).GetTriggerContactCount(), 0u) << c.name << ": no pair comes back";
        EXPECT_EQ(heroLog, c.heroLog) << c.name;
    }
}

TEST_F(PhysicsTrigger, NeedsABodyAndCollidingLayers)
{
    SceneObject& area = AddArea("area", {0, 0, 0}, {2, 2, 2});
    // A static collider inside a static trigger: no body, no contact.
    SceneObject& rock = Scene().CreateObject("rock");
    rock.AddComponent<SphereCollider>();
    rock.AddComponent<TriggerRecorder>();
    StepFixed(2);
    EXPECT_TRUE(LogOf(area).empty());

    // A body on a layer that does not meet the area's layer.
    Physics().SetLayerCollision(0, 5, false);
    AddKinematicSphere("ghost", {0, 0, 0}, 0.3f, false, 5);
    StepFixed(2);
    EXPECT_TRUE(LogOf(area).empty());

    // The ghost already overlaps the area, so allowing the layer pair is enough for an enter in
    // the next step, with no movement.
    Physics().SetLayerCollision(0, 5, true);
    StepFixed();
    EXPECT_EQ(LogOf(area), Log{"enter:ghost"});
    EXPECT_EQ(LogOf(rock), Log{}) << "the rock's object is not part of the contact";
}

TEST_F(PhysicsTrigger, TwoBodiesReportOneContact)
{
    // The centres are 0.5 apart and the radii add up to 1, so the spheres overlap. Both have a
    // body, yet each side may log the contact just once.
    SceneObject& a = AddKinematicSphere("a", {0, 0, 0}, 0.5f, true);
    SceneObject& b = AddKinematicSphere("b", {0.5f, 0, 0}, 0.5f);
    StepFixed(2);
    EXPECT_EQ(LogOf(a), Log{"enter:b"});
    EXPECT_EQ(LogOf(b), Log{"enter:a"});
}

} // namespace
