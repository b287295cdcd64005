/*
 * Runs tweens frame by frame in a harness world and checks the values they pass through, the exact
 * value they end on, and when their completion callback fires. A table covers moves, turns, jumps
 * and punches through one shared test body. The TweenRig tests cover what can interfere with a
 * tween: the time scale, a destroyed target or listener, kills, and a callback that starts another
 * tween. Frames have a fixed length, so a duration converts directly into a number of steps.
 */
#include "engine/scene/Scene.h"
#include "engine/testing/CaseName.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{

using engine::Quaternion;
using engine::SceneObject;
using engine::TweenHandle;
using engine::TweenSystem;
using engine::Vector3;
using engine::testing::Harness;

// Sixteen frames make a second: 0.25 s is 4 frames and 0.5 s is 8, which is where the frame counts
// in the tests come from.
constexpr float kFrame = 1.0f / 16.0f; // exact in binary, so elapsed times add up exactly

// Counts completions; lives on the tweened object like a game component would.
class Landing : public engine::Component
{
public:
    void Landed() { ++landed; }
    int landed = 0;
};

struct EndCase
{
    const char* name;
    // Starts the tween under test and returns its handle, so one test body can hook a callback to
    // it and follow it, whatever its kind.
    std::function<TweenHandle(TweenSystem&, SceneObject&)> start;
    int framesToMiddle; // frames after the creation frame to the checked middle
    Vector3 (*read)(SceneObject&);
    Vector3 middle;
    int framesToEnd;
    Vector3 end;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

Vector3 LocalPosition(SceneObject& o)
{
    return o.GetTransform().GetLocalPosition();
}
Vector3 WorldPosition(SceneObject& o)
{
    return o.GetTransform().GetPosition();
}
Vector3 LocalScale(SceneObject& o)
{
    return o.GetTransform().GetLocalScale();
}
// Angles come back from a quaternion, so a turn to -45 degrees reads as 315. The table's end value
// goes through the same conversion, which keeps the exact comparison fair.
Vector3 LocalEuler(SceneObject& o)
{
    return o.GetTransform().GetLocalRotation().EulerAngles();
}

class TweenEndStates : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(TweenEndStates, MiddleEndAndOneCallback)
{
    const EndCase& c = GetParam();
    Harness h;
    h.SetFrameDelta(kFrame);
    SceneObject& o = h.GetScene().CreateObject("item");
    auto& landing = o.AddComponent<Landing>();
    TweenSystem& tweens = TweenSystem::Of(h.GetWorld());
    const TweenHandle t = c.start(tweens, o);
    tweens.OnComplete<&Landing::Landed>(t, &landing);
    h.Step(c.framesToMiddle); // made between frames: the next frame already advances it
    const Vector3 mid = c.read(o);
    EXPECT_NEAR(mid.x, c.middle.x, 1e-4f) << c.name;
    EXPECT_NEAR(mid.y, c.middle.y, 1e-4f) << c.name;
    EXPECT_NEAR(mid.z, c.middle.z, 1e-4f) << c.name;
    EXPECT_TRUE(tweens.IsActive(t));
    EXPECT_EQ(landing.landed, 0);
    // Stops one frame short of the end: with 4 and 8, the steps are 4, then 3, then the final 1.
    h.Step(c.framesToEnd - c.framesToMiddle - 1);
    EXPECT_TRUE(tweens.IsActive(t)) << "one frame before the end";
    h.Step();
    EXPECT_FALSE(tweens.IsActive(t)) << c.name;
    // Exact equality requires the last frame to set the target itself; a sum of small steps could
    // miss it by a rounding error.
    EXPECT_EQ(c.read(o), c.end) << c.name << ": the exact end value";
    EXPECT_EQ(landing.landed, 1) << c.name;
    h.Step(3);
    EXPECT_EQ(landing.landed, 1) << "called once";
    EXPECT_EQ(tweens.GetActiveCount(), 0u);
}

// Names with spaces are not valid GoogleTest names, so this suite needs a name generator. For the
// turn, the shortest way from 0 to 270 degrees is 90 backwards, so halfway is -45, read as 315.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenEndStates,
    ::testing::Values(EndCase{"move at 10 units per second over 5 units",
                              [](TweenSystem& t, SceneObject& o) {
                                  // The distance is sqrt(9 + 16) = 5, and at 10 units per second
                                  // it takes 0.5 s, or 8 frames; after 4 the object is halfway, at
                                  // (1.5, 0, 2).
                                  return t.MoveLocalAtSpeed(o, {3, 0, 4}, 10.0f);
                              },
                              4,
                              LocalPosition,
                              {1.5f, 0, 2},
                              8,
                              {3, 0, 4}},
                      EndCase{"a far move takes proportionally longer",
                              [](TweenSystem& t, SceneObject& o) {
                                  // 20 units at the same speed take 2 s, or 32 frames: the speed
                                  // is given and the duration follows from the distance.
                                  return t.MoveLocalAtSpeed(o, {0, 0, 20}, 10.0f);
                              },
                              16,
                              LocalPosition,
                              {0, 0, 10},
                              32,
                              {0, 0, 20}},
                      EndCase{"turn along the shortest arc",
                              [](TweenSystem& t, SceneObject& o)
                              { return t.RotateLocal(o, Quaternion::Euler(0, 270, 0), 0.5f); },
                              4,
                              LocalEuler,
                              {0, 315, 0},
                              8,
                              Quaternion::Euler(0, 270, 0).EulerAngles()},
                      EndCase{"one jump peaks halfway",
                              [](TweenSystem& t, SceneObject& o) {
                                  // Halfway along, x is 2 of 4 and the arc adds its full height of
                                  // 2 to y.
                                  return t.Jump(o, {4, 0, 0}, 2.0f, 1, 0.5f);
                              },
                              4,
                              WorldPosition,
                              {2, 2, 0},
                              8,
                              {4, 0, 0}},
                      EndCase{"two hops touch down halfway",
                              [](TweenSystem& t, SceneObject& o) {
                                  // Two hops share the 0.5 s, so frame 4 is the landing between
                                  // them. The arc adds nothing there, and y is half of the rise to
                                  // 1.
                                  return t.Jump(o, {4, 1, 0}, 2.0f, 2, 0.5f);
                              },
                              4,
                              WorldPosition,
                              {2, 0.5f, 0},
                              8,
                              {4, 1, 0}},
                      EndCase{"punch reaches its push halfway and springs back",
                              [](TweenSystem& t, SceneObject& o) {
                                  // The push is added to the starting scale of 1, giving 1 - 0.15
                                  // = 0.85 at frame 4, and the scale is back at 1 by frame 8.
                                  return t.PunchScale(o, {-0.15f, -0.15f, -0.15f}, 0.5f, 1, 0.0f);
                              },
                              4,
                              LocalScale,
                              {0.85f, 0.85f, 0.85f},
                              8,
                              {1, 1, 1}},
                      EndCase{"elastic punch overshoots on the way back",
                              [](TweenSystem& t, SceneObject& o) {
                                  // At frame 8 of 16 the x scale is 0.5, below its rest value of
                                  // 1: the push of 1 has swung to the other side at half strength,
                                  // 1 - 0.5 * 1.
                                  return t.PunchScale(o, {1, 0, 0}, 1.0f, 2, 0.5f);
                              },
                              8,
                              LocalScale,
                              {0.5f, 1, 1},
                              16,
                              {1, 1, 1}}),
    engine::testing::CaseName{});

// The two pointers refer to things that live in the harness world, so a test that destroys one
// must not use its pointer afterwards.
class TweenRig : public ::testing::Test
{
protected:
    TweenRig()
    {
        h.SetFrameDelta(kFrame);
        object = &h.GetScene().CreateObject("item");
        landing = &object->AddComponent<Landing>();
    }
    TweenSystem& tweens() { return TweenSystem::Of(h.GetWorld()); }

    Harness h;
    SceneObject* object = nullptr;
    Landing* landing = nullptr;
};

// The tween lasts 4 frames. Two of them bring x to 0.5, the 100 frozen ones add nothing, and three
// more cover the two that were left.
TEST_F(TweenRig, TweenFrozenByAZeroTimeScale)
{
    const TweenHandle t = tweens().MoveLocal(*object, {1, 0, 0}, 0.25f);
    h.Step(2);
    h.GetWorld().Time().SetTimeScale(0.0f);
    h.Step(100);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 0.5f, 1e-6f);
    h.GetWorld().Time().SetTimeScale(1.0f);
    h.Step(3);
    EXPECT_FALSE(tweens().IsActive(t));
}

TEST_F(TweenRig, TweenOnRealTimeRunsWhileTheGameIsPaused)
{
    h.GetWorld().Time().SetTimeScale(0.0f);
    const TweenHandle punch = tweens().PunchScale(*object, {-0.15f, -0.15f, -0.15f}, 0.25f, 1, 0);
    // Set before the first step; with the time scale at 0 the punch would otherwise gain no time
    // in the four frames it needs.
    tweens().SetIgnoreTimeScale(punch, true);
    h.Step(4);
    EXPECT_FALSE(tweens().IsActive(punch));
    EXPECT_EQ(object->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenRig, TweenDiesWithItsTargetWithoutCallingBack)
{
    // The listener sits on an object that survives, so a count of 0 shows that the dead tween
    // stayed silent, not that the listener was gone.
    SceneObject& helper = h.GetScene().CreateObject("helper");
    auto& listener = helper.AddComponent<Landing>();
    const TweenHandle t = tweens().Jump(*object, {5, 0, 0}, 1, 1, 0.25f);
    tweens().OnComplete<&Landing::Landed>(t, &listener);
    h.Step(2);
    h.GetWorld().Destroy(*object); // e.g. its scene was unloaded
    h.Step(10);
    EXPECT_FALSE(tweens().IsActive(t));
    EXPECT_EQ(listener.landed, 0);
    EXPECT_EQ(tweens().GetActiveCount(), 0u);
}

TEST_F(TweenRig, TweenCallbackSkippedWhenItsOwnerIsGone)
{
    SceneObject& helper = h.GetScene().CreateObject("helper");
    auto& listener = helper.AddComponent<Landing>();
    const TweenHandle t = tweens().MoveLocal(*object, {5, 0, 0}, 0.25f);
    tweens().OnComplete<&Landing::Landed>(t, &listener);
    // Destroys the component alone. Its count must not be read after this, so the test looks at
    // the move instead.
    h.GetWorld().Destroy(listener);
    h.Step(10);
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), (Vector3{5, 0, 0})) << "the move itself completes";
}

TEST_F(TweenRig, TweenKillCompletesOnlyWhenAsked)
{
    const TweenHandle a = tweens().MoveLocal(*object, {8, 0, 0}, 1.0f);
    tweens().OnComplete<&Landing::Landed>(a, landing);
    h.Step(4); // a quarter
    // Four of 16 frames at constant speed cover a quarter of 8, so x is 2 when the kill stops it.
    EXPECT_TRUE(tweens().Kill(a));
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 2.0f, 1e-5f) << "killed where it was";
    EXPECT_FALSE(tweens().Kill(a)) << "a second kill finds nothing";
    const TweenHandle b = tweens().MoveLocal(*object, {0, 0, 0}, 1.0f);
    tweens().OnComplete<&Landing::Landed>(b, landing);
    // Still 0, so the plain kill of a did not call back; the next kill passes true, which puts the
    // object at its target and does call.
    EXPECT_EQ(landing->landed, 0);
    EXPECT_TRUE(tweens().Kill(b, true));
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(landing->landed, 1);
    EXPECT_EQ(b.slot, a.slot) << "slots are reused";
    EXPECT_FALSE(tweens().IsActive(a)) << "a stale handle never reads a reused slot";
    EXPECT_FALSE(tweens().IsActive(TweenHandle{}));
}

TEST_F(TweenRig, TweenKillTweensOfAnObjectAndItsChildren)
{
    SceneObject& child = h.GetScene().CreateObject("child", &object->GetTransform());
    SceneObject& other = h.GetScene().CreateObject("other");
    tweens().MoveLocal(*object, {1, 0, 0}, 1);
    tweens().PunchScale(*object, {1, 1, 1}, 1, 1, 0);
    const TweenHandle c = tweens().MoveLocal(child, {1, 0, 0}, 1);
    const TweenHandle o = tweens().MoveLocal(other, {1, 0, 0}, 1);
    // The move and the punch on the object count; the child's tween is left alone until the flag
    // is true. The second call then returns 1, as the object's own two are already gone.
    EXPECT_EQ(tweens().KillTweensOf(*object), 2);
    EXPECT_TRUE(tweens().IsActive(c));
    EXPECT_EQ(tweens().KillTweensOf(*object, true), 1);
    EXPECT_TRUE(tweens().IsActive(o));
}

// Chains a second hop from the first hop's completion.
class Hopper : public engine::Component
{
public:
    void Start() override
    {
        first = TweenSystem::Of(GetWorld()).Jump(GetSceneObject(), {2, 0, 0}, 1, 1, 0.25f);
    }
    void Update() override
    {
        // Update runs each frame, so the flag keeps the callback from being hooked again. The hook
        // needs the handle that Start stored.
        if (!hooked)
        {
            TweenSystem::Of(GetWorld()).OnComplete<&Hopper::Next>(first, this);
            hooked = true;
        }
    }
    void Next()
    {
        ++hops;
        // Starts a tween from inside another one's completion, so the system has to cope with new
        // tweens appearing during its callbacks. The position read right after shows where the
        // first hop left the object.
        second = TweenSystem::Of(GetWorld()).Jump(GetSceneObject(), {4, 0, 0}, 1, 1, 0.25f);
        startedAt = GetSceneObject().GetTransform().GetPosition();
    }
    TweenHandle first, second;
    Vector3 startedAt;
    int hops = 0;
    bool hooked = false;
};

TEST_F(TweenRig, TweenCallbackMayStartTheNextTween)
{
    auto& hopper = h.GetScene().CreateObject("hopper").AddComponent<Hopper>();
    h.Step(6); // the start frame (made inside it: not advanced), 4 frames of the first hop, one more
    EXPECT_EQ(hopper.hops, 1);
    EXPECT_EQ(hopper.startedAt, (Vector3{2, 0, 0})) << "the second hop starts where the first ended";
    EXPECT_TRUE(TweenSystem::Of(h.GetWorld()).IsActive(hopper.second));
    // The second hop takes four frames as well; with the extra frame above, these four are enough
    // to finish it.
    h.Step(4);
    EXPECT_EQ(hopper.GetTransform().GetPosition(), (Vector3{4, 0, 0}));
}

} // namespace
