/*
 * Checks when a component's hooks run and in what order, from waking to destruction, and that
 * Destroy waits for the frame's end. Recorder components write their hooks into a journal; the
 * tests act on objects, advance frames with Step and compare the journal with the expected
 * entries. Handles take the place of references once an object may be gone. Later tests cover
 * scene unloading, fixed steps and prefabs. Where a test has a journal, it is declared before the
 * Harness, so it outlives the components that hold a reference to it.
 */
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::Component;
using engine::SceneObject;
using engine::testing::Harness;

// Records every hook into a shared journal as "<name>.<hook>".
class Recorder : public Component
{
public:
    Recorder(std::vector<std::string>& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { m_Journal.push_back(m_Name + "." + hook); }
    std::vector<std::string>& m_Journal;
    std::string m_Name;
};

class Idle : public Component
{
};

struct LifecycleCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; what they need comes in
    // as arguments.
    void (*act)(Harness&, SceneObject&);
    std::vector<std::string> expected; // journal entries produced by act + one frame
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase>
{
};

TEST_P(LifecycleTable, JournalMatches)
{
    const LifecycleCase& tc = GetParam();
    std::vector<std::string> journal;
    Harness h;
    h.SetFrameDelta(0.02f); // exactly one fixed step per frame
    SceneObject& obj = h.GetScene().CreateObject("obj");
    obj.AddComponent<Recorder>(journal, "a");
    // The first frame takes Awake, OnEnable and Start out of the way, so the journal below holds
    // only what the act and one more frame add.
    h.Step();
    journal.clear();
    tc.act(h, obj);
    h.Step();
    EXPECT_EQ(journal, tc.expected) << tc.name;
}

const std::vector<std::string> kFrame = {"a.FixedUpdate", "a.Update", "a.LateUpdate"};

// SetActive runs its hooks inside the call, so switching off and on again still leaves a pair of
// entries, with no second Start. Destroy only marks the object, which still gets the whole frame
// if it is active. An unload asked for before the frame takes the object out before its updates
// run.
INSTANTIATE_TEST_SUITE_P(
    Scene, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"steady frame", [](Harness&, SceneObject&) {}, kFrame},
        LifecycleCase{"deactivate", [](Harness&, SceneObject& o) { o.SetActive(false); }, {"a.OnDisable"}},
        LifecycleCase{"deactivate and reactivate in one frame",
                      [](Harness&, SceneObject& o) {
                          o.SetActive(false);
                          o.SetActive(true);
                      },
                      {"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
        LifecycleCase{"disable the component",
                      [](Harness&, SceneObject& o) { o.GetComponents()[0]->SetEnabled(false); },
                      {"a.OnDisable"}},
        LifecycleCase{"destroy runs the frame, then disables and destroys at its end",
                      [](Harness& h, SceneObject& o) { h.GetWorld().Destroy(o); },
                      {"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        LifecycleCase{"destroy an inactive object: no second OnDisable",
                      [](Harness& h, SceneObject& o) {
                          // OnDisable runs here, so the destruction at the frame's end adds
                          // OnDestroy alone.
                          o.SetActive(false);
                          h.GetWorld().Destroy(o);
                      },
                      {"a.OnDisable", "a.OnDestroy"}},
        LifecycleCase{"scene unload",
                      [](Harness& h, SceneObject& o) {
                          (void)h.GetWorld().Scenes().UnloadSceneAsync(o.GetScene().GetHandle());
                      },
                      {"a.OnDisable", "a.OnDestroy"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) {
        std::string n = info.param.name;
        for (char& c : n)
        {
            if (!std::isalnum(static_cast<unsigned char>(c)))
            {
                c = '_';
            }
        }
        return n;
    });

TEST(SceneLifecycle, FirstFrameRunsAwakeEnableAtAddAndStartBeforeFirstUpdate)
{
    std::vector<std::string> journal;
    Harness h;
    h.SetFrameDelta(0.02f);
    SceneObject& obj = h.GetScene().CreateObject("obj");
    obj.AddComponent<Recorder>(journal, "a");
    // No frame has run yet: both hooks come from AddComponent itself. Start waits for the next
    // frame and comes before that frame's first fixed step, not just before Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate"}));
}

TEST(SceneLifecycle, ComponentOnInactiveObjectWakesWhenFirstActivated)
{
    std::vector<std::string> journal;
    Harness h;
    SceneObject& obj = h.GetScene().CreateObject("obj");
    obj.SetActive(false);
    obj.AddComponent<Recorder>(journal, "a");
    h.Step();
    EXPECT_TRUE(journal.empty());
    // Waking happens inside SetActive, with no Step needed; the hooks held back while the object
    // was inactive run now and are not lost.
    obj.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST(SceneLifecycle, ChildOfInactiveParentIsInactiveInHierarchy)
{
    std::vector<std::string> journal;
    Harness h;
    SceneObject& parent = h.GetScene().CreateObject("parent");
    SceneObject& child = h.GetScene().CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal, "c");
    parent.SetActive(false);
    // The child's own flag stays on. Whether it is active also depends on its parent, and turning
    // the parent off disables the child's component at once.
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_EQ(journal.back(), "c.OnDisable");
    // Re-enabling the child alone does nothing while the parent is off.
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnDisable");
    parent.SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnEnable");
}

TEST(SceneLifecycle, ConstructionScopeDefersAwakeUntilEveryComponentIsWired)
{
    std::vector<std::string> journal;
    Harness h;
    {
        // While the scope lives, AddComponent wakes nothing. When it ends at the closing brace,
        // each component gets Awake and OnEnable as a pair, in the order added. Without the scope,
        // a would wake before b exists.
        engine::ConstructionScope scope(h.GetWorld());
        SceneObject& obj = h.GetScene().CreateObject("obj");
        obj.AddComponent<Recorder>(journal, "a");
        obj.AddComponent<Recorder>(journal, "b");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Destroys its own object while waking, as a duplicate of a one-of-a-kind component does.
class SelfDestroyingRecorder : public Recorder
{
public:
    using Recorder::Recorder;
    void Awake() override
    {
        // The entry is written first. Destroy then only marks the object, so the component added
        // after this one still gets its Awake.
        Recorder::Awake();
        GetWorld().Destroy(GetSceneObject());
    }
};

TEST(SceneLifecycle, AnObjectDestroyedWhileWakingNeverGoesLive)
{
    std::vector<std::string> journal;
    Harness h;
    {
        engine::ConstructionScope scope(h.GetWorld());
        SceneObject& obj = h.GetScene().CreateObject("obj");
        obj.AddComponent<SelfDestroyingRecorder>(journal, "a");
        obj.AddComponent<Recorder>(journal, "b");
    }
    // Neither component got OnEnable, so there is no OnDisable to match it and there are no
    // updates; this Step brings only OnDestroy.
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnDestroy", "b.OnDestroy"}));
}

TEST(SceneLifecycle, DestroyedObjectReadsAsNoneThroughHandles)
{
    Harness h;
    SceneObject& obj = h.GetScene().CreateObject("obj");
    Idle& idle = obj.AddComponent<Idle>();
    engine::Handle<SceneObject> objHandle(obj);
    engine::Handle<Idle> compHandle(idle);
    h.GetWorld().Destroy(obj);
    EXPECT_TRUE(objHandle.IsAlive()) << "destruction is deferred to the end of the frame";
    EXPECT_EQ(h.GetScene().FindComponent<Idle>(), nullptr) << "but searches skip it at once";
    // After this Step obj and idle refer to destroyed objects, so only the handles may be asked.
    h.Step();
    EXPECT_FALSE(objHandle.IsAlive());
    EXPECT_FALSE(compHandle.IsAlive());
    EXPECT_EQ(compHandle.Get(), nullptr);
}

// Adds a second component and destroys a third while Update is being walked.
class Mutator : public Component
{
public:
    Mutator(std::vector<std::string>& journal, SceneObject& victim) : m_Journal(journal), m_Victim(&victim) {}
    void Update() override
    {
        // Acts once, in the second frame: by then the first frame's Start calls are done, and from
        // the third on the victim is gone and m_Victim must not be followed.
        if (++m_Calls == 2)
        {
            GetSceneObject().AddComponent<Recorder>(m_Journal, "late");
            GetWorld().Destroy(*m_Victim);
        }
    }

private:
    std::vector<std::string>& m_Journal;
    SceneObject* m_Victim;
    int m_Calls = 0;
};

TEST(SceneLifecycle, ChangesDuringTheUpdateWalkAreDeferredNotUndefined)
{
    std::vector<std::string> journal;
    Harness h;
    h.SetFrameDelta(0.02f);
    SceneObject& a = h.GetScene().CreateObject("a");
    SceneObject& victim = h.GetScene().CreateObject("victim");
    a.AddComponent<Mutator>(journal, victim);
    victim.AddComponent<Recorder>(journal, "v");
    h.Step();
    journal.clear();
    h.Step(); // Mutator acts here
    // The victim still gets this frame's Update (destruction waits for the frame's end); the
    // newcomer wakes at once but gets its Start and first Update next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"v.FixedUpdate", "late.Awake", "late.OnEnable", "v.Update",
                                                 "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    journal.clear();
    h.Step();
    // The newcomer got no LateUpdate in the frame it joined either; its first full frame begins
    // with Start, ahead of the fixed step.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(SceneLifecycle, PersistentObjectSurvivesSceneUnload)
{
    Harness h;
    engine::Scene& level = h.GetWorld().Scenes().CreateScene("Level");
    SceneObject& keeper = level.CreateObject("keeper");
    keeper.AddComponent<Idle>();
    SceneObject& child = level.CreateObject("child", &keeper.GetTransform());
    // The child is kept only through its parent. The object doomed, in the same scene but without
    // the mark, shows that the unload really took place.
    keeper.MarkPersistent();
    SceneObject& doomed = level.CreateObject("doomed");
    engine::Handle<SceneObject> keeperH(keeper), childH(child), doomedH(doomed);
    (void)h.GetWorld().Scenes().UnloadSceneAsync(level.GetHandle());
    h.Step();
    EXPECT_TRUE(keeperH.IsAlive());
    EXPECT_TRUE(childH.IsAlive()) << "the subtree moves with its root";
    EXPECT_FALSE(doomedH.IsAlive());
    EXPECT_NE(h.GetWorld().FindComponent<Idle>(), nullptr);
}

TEST(SceneLifecycle, FixedStepsFollowTheAccumulatorAndStopAtTimeScaleZero)
{
    struct Counter : Component
    {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Harness h;
    h.SetFrameDelta(0.05f); // 2.5 steps of 0.02 s per frame
    Counter& c = h.GetScene().CreateObject("c").AddComponent<Counter>();
    // The remainder carries over: 0.05 s gives 2 steps and leaves 0.01 s, the next frame has 0.06
    // s and gives 3, so four frames give 2 + 3 + 2 + 3 = 10.
    h.Step(4); // 0.2 s → 10 steps
    EXPECT_EQ(c.fixed, 10);
    h.GetWorld().Time().SetTimeScale(0.0f);
    // Scaled time stands still at 0.2 s, so no more fixed steps fall due, while unscaled time runs
    // on: 14 frames of 0.05 s make 0.7 s.
    h.Step(10);
    EXPECT_EQ(c.fixed, 10);
    EXPECT_FLOAT_EQ(h.GetWorld().Time().Time(), 0.2f);
    EXPECT_NEAR(h.GetWorld().Time().UnscaledTime(), 0.7f, 1e-5);
}

} // namespace

#include "engine/scene/PrefabLibrary.h"

namespace
{

// A copy gets the template's values before it wakes, while the template stays asleep and out of
// searches. Harness is found through the using-declaration in the unnamed namespace above, as both
// blocks are the same namespace.
TEST(ScenePrefab, CopiesWakeFullyWiredAndTheTemplateNeverWakes)
{
    struct Tile : engine::Component
    {
        int health = 0;
        // Still -1 means Awake has not run; 0 would mean it ran before health was set.
        int healthAtAwake = -1;
        void Awake() override { healthAtAwake = health; }
    };
    Harness h;
    engine::PrefabLibrary& lib = engine::PrefabLibrary::Of(h.GetWorld());
    const engine::Prefab& prefab = lib.Register("Tile", [](SceneObject& root) {
        // Health is set after AddComponent returns, so a component that woke while being added
        // would note 0 instead of 100.
        root.AddComponent<Tile>().health = 100;
    });
    SceneObject& copy = prefab.Instantiate(h.GetScene(), {1, 0, 2}, engine::Quaternion::Identity());
    EXPECT_EQ(copy.GetComponent<Tile>()->healthAtAwake, 100);
    EXPECT_EQ(copy.GetTransform().GetPosition(), (engine::Vector3{1, 0, 2}));
    SceneObject& tmpl = lib.GetTemplateObject(prefab);
    EXPECT_EQ(&tmpl, &lib.GetTemplateObject(prefab));
    EXPECT_EQ(tmpl.GetComponent<Tile>()->health, 100);
    EXPECT_EQ(tmpl.GetComponent<Tile>()->healthAtAwake, -1);
    EXPECT_EQ(h.GetWorld().FindComponent<Tile>(true), copy.GetComponent<Tile>()) << "templates are hidden";
}

} // namespace
