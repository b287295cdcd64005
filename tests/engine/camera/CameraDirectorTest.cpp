/*
 * Checks which virtual camera the director makes live, what pose and lens reach the main camera,
 * and how blends advance frame by frame. The fixture builds a world holding a tagged main camera
 * and makes instant cuts the default; tests then add virtual cameras, step the harness and read
 * the result from the director or the main camera. The order matters: a change to a camera is
 * expected to show after the next step, so the checks follow a step.
 */
#include "engine/camera/CameraDirector.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/testing/CaseName.h"
#include "engine/testing/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::CameraBlend;
using engine::CameraDirector;
using engine::SceneObject;
using engine::Vector3;
using engine::VirtualCamera;
using engine::testing::Harness;

class CameraRig : public ::testing::Test
{
protected:
    CameraRig()
    {
        SceneObject& eye = h.GetScene().CreateObject("eye");
        // The tag marks this camera as the main one, which is the camera the director is expected
        // to drive.
        eye.SetTag(engine::Camera::kMainCameraTag);
        camera = &eye.AddComponent<engine::Camera>();
        // A cut of zero length lets a single step show the new camera's full pose. Tests about
        // blending replace this default.
        director().SetDefaultBlend({CameraBlend::Style::Cut, 0});
    }

    CameraDirector& director() { return CameraDirector::Of(h.GetWorld()); }

    // Builds a scene object with a virtual camera on it. The scene holds the object, so the
    // returned reference is good only while that object exists.
    VirtualCamera& Add(const char* name, int priority, Vector3 at)
    {
        SceneObject& o = h.GetScene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& v = o.AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        return v;
    }

    // Reads the main camera's transform, not a virtual camera's, so during a blend it gives the
    // mixed pose.
    Vector3 Shown() const { return camera->GetTransform().GetPosition(); }

    Harness h;
    // Points into an object of the harness's scene, so it must not be used after `h` is gone.
    engine::Camera* camera = nullptr;
};

// A priority switch scenario: `act` changes the rig, then one frame runs.
struct SwitchCase
{
    const char* name;
    // Receives the menu camera (priority 20) at index 0 and the battle camera (priority 10) at
    // index 1.
    std::function<void(std::vector<VirtualCamera*>&)> act;
    int live; // index of the expected live camera, -1 for none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraPrioritySwitch : public CameraRig, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(CameraPrioritySwitch, HighestPriorityActiveCameraIsLive)
{
    const SwitchCase& c = GetParam();
    // Braced initialisers run left to right, so the menu camera is created before the battle
    // camera. The tie cases depend on that order.
    std::vector<VirtualCamera*> cams{&Add("menu", 20, {0, 5, 0}), &Add("battle", 10, {9, 9, 9})};
    h.Step();
    // Pins the starting state: without it, a case expecting the battle camera could pass although
    // no switch took place.
    ASSERT_EQ(director().GetLiveCamera(), cams[0]);
    c.act(cams);
    h.Step();
    // The sign is tested before indexing, because -1 cast to an unsigned type would be a huge
    // index.
    EXPECT_EQ(director().GetLiveCamera(), c.live < 0 ? nullptr : cams[static_cast<std::size_t>(c.live)])
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraPrioritySwitch,
    ::testing::Values(SwitchCase{"nothing changes", [](auto&) {}, 0},
                      SwitchCase{"deactivating the menu camera shows the battle camera",
                                 [](auto& c) { c[0]->GetSceneObject().SetActive(false); }, 1},
                      SwitchCase{"disabling the component counts too",
                                 [](auto& c) { c[0]->SetEnabled(false); }, 1},
                      SwitchCase{"raising the other priority", [](auto& c) { c[1]->SetPriority(30); }, 1},
                      SwitchCase{"a tie goes to the camera enabled last",
                                 [](auto& c)
                                 {
                                     // Both cameras now have priority 20, so the order of enabling
                                     // decides. Switching the battle camera off and on makes it
                                     // the latest one enabled.
                                     c[1]->SetPriority(20);
                                     c[1]->SetEnabled(false);
                                     c[1]->SetEnabled(true);
                                 },
                                 1},
                      SwitchCase{"a tie keeps the earlier camera when nobody re-enabled",
                                 [](auto& c) { c[1]->SetPriority(20); }, 1},
                      SwitchCase{"reactivating the menu camera takes over again",
                                 [](auto& c)
                                 {
                                     // Off and on again with no step between: the menu camera is a
                                     // candidate once more, and 20 beats 10.
                                     c[0]->GetSceneObject().SetActive(false);
                                     c[0]->GetSceneObject().SetActive(true);
                                 },
                                 0},
                      SwitchCase{"no active camera",
                                 [](auto& c)
                                 {
                                     // One camera drops out through its component and the other
                                     // through its object, so both ways are covered in leaving no
                                     // candidate.
                                     c[0]->SetEnabled(false);
                                     c[1]->GetSceneObject().SetActive(false);
                                 },
                                 -1}),
    engine::testing::CaseName{});

TEST_F(CameraRig, CameraDirectorDrivesTheMainCameraAndLeavesItAloneWithoutLiveCameras)
{
    VirtualCamera& v = Add("v", 10, {3, 4, 5});
    v.SetLens(40, 1, 300);
    h.Step();
    EXPECT_EQ(Shown(), (Vector3{3, 4, 5}));
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 40);
    EXPECT_FLOAT_EQ(camera->GetFarClip(), 300);
    v.SetEnabled(false);
    // A place no virtual camera has: a director that still wrote its last pose would bring back
    // (3, 4, 5).
    camera->GetTransform().SetPosition({-1, -1, -1});
    h.Step();
    EXPECT_EQ(Shown(), (Vector3{-1, -1, -1}));
}

TEST_F(CameraRig, CameraDirectorReportsEverySwitch)
{
    struct Log
    {
        // Pairs hold the new camera first and the previous one second, in the order the signal
        // passes them.
        std::vector<std::pair<VirtualCamera*, VirtualCamera*>> switches;
        void On(VirtualCamera* to, VirtualCamera* from) { switches.emplace_back(to, from); }
    } log;
    // Connected before any virtual camera exists, so the first switch, from none to `a`, is logged
    // as well.
    director().LiveCameraChanged.Connect<&Log::On>(&log);
    VirtualCamera& a = Add("a", 10, {});
    h.Step();
    VirtualCamera& b = Add("b", 20, {});
    h.Step();
    // Nothing changed since the last step, so this one must add no entry: four steps, three
    // switches.
    h.Step();
    b.SetEnabled(false);
    h.Step();
    using P = std::pair<VirtualCamera*, VirtualCamera*>;
    EXPECT_EQ(log.switches, (std::vector<P>{{&a, nullptr}, {&b, &a}, {&a, nullptr}}))
        << "a camera that went away is reported as no previous camera";
    // The log lives on this function's stack while the director outlives it, so the signal must
    // drop the pointer before the test returns.
    director().LiveCameraChanged.Disconnect<&Log::On>(&log);
}

// With a one second blend and frames of 0.25 s, each running frame adds a quarter of the 8 units:
// x goes 2, 4, 6, 8.
TEST_F(CameraRig, CameraBlendMovesAcrossOverItsDurationOnGameTime)
{
    director().SetDefaultBlend({CameraBlend::Style::Linear, 1.0f});
    h.SetFrameDelta(0.25f);
    VirtualCamera& from = Add("from", 10, {0, 0, 0});
    h.Step();
    EXPECT_EQ(Shown(), (Vector3{0, 0, 0})) << "the first camera is cut to";
    VirtualCamera& to = Add("to", 20, {8, 0, 0});
    h.Step(); // the switch frame counts as the first quarter
    EXPECT_NEAR(Shown().x, 2.0f, 1e-4f);
    EXPECT_TRUE(director().IsBlending());
    // At time scale 0 the step adds no game time, so progress stays at a quarter.
    h.GetWorld().Time().SetTimeScale(0);
    h.Step();
    EXPECT_NEAR(Shown().x, 2.0f, 1e-4f) << "a paused game holds the blend";
    h.GetWorld().Time().SetTimeScale(1);
    h.Step();
    EXPECT_NEAR(Shown().x, 4.0f, 1e-4f);
    from.GetTransform().SetPosition({0, 4, 0}); // the outgoing camera keeps moving: the blend follows it
    h.Step();
    EXPECT_NEAR(Shown().x, 6.0f, 1e-4f);
    // At three quarters the outgoing camera still weighs a quarter: 4 * 0.25 = 1 in y, and 8 *
    // 0.75 = 6 in x.
    EXPECT_NEAR(Shown().y, 1.0f, 1e-4f);
    h.Step();
    // Compared exactly, since a finished blend must land on the target pose and not merely near
    // it.
    EXPECT_EQ(Shown(), (Vector3{8, 0, 0}));
    EXPECT_FALSE(director().IsBlending());
    (void)to;
}

TEST_F(CameraRig, CameraSwitchMidBlendStartsFromThePoseShown)
{
    director().SetDefaultBlend({CameraBlend::Style::Linear, 1.0f});
    h.SetFrameDelta(0.25f);
    Add("a", 10, {0, 0, 0});
    h.Step();
    VirtualCamera& b = Add("b", 20, {10, 0, 0});
    h.Step(); // a quarter of the way: x = 2.5
    ASSERT_NEAR(Shown().x, 2.5f, 1e-4f);
    // Its x equals the x now shown, so x stays at 2.5 only if the blend starts there. An eighth of
    // the way from `b` would give about 9.06, from `a` about 0.31.
    VirtualCamera& c = Add("c", 30, {2.5f, 8, 0});
    // The camera's own blend overrides the one second default: 0.25 s of 2 s is an eighth, so y
    // becomes 8 / 8 = 1.
    c.SetBlendIn(CameraBlend{CameraBlend::Style::Linear, 2.0f});
    h.Step(); // an eighth of the way from (2.5, 0, 0), not from b or a
    EXPECT_NEAR(Shown().x, 2.5f, 1e-4f);
    EXPECT_NEAR(Shown().y, 1.0f, 1e-4f);
    b.SetEnabled(false); // the camera we left is gone; the blend is unaffected
    h.Step();
    EXPECT_NEAR(Shown().y, 2.0f, 1e-4f);
}

TEST_F(CameraRig, CameraEaseInOutIsSymmetricAndEndsExactly)
{
    const CameraBlend ease{CameraBlend::Style::EaseInOut, 2.0f};
    // Evaluate takes progress from 0 to 1, not seconds: the duration of 2 does not shift the
    // midpoint.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 1.0f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // Symmetry means that the values at t and 1 - t add up to 1.
    EXPECT_NEAR(ease.Evaluate(0.25f) + ease.Evaluate(0.75f), 1.0f, 1e-6f);
}

TEST_F(CameraRig, VirtualCameraFollowsAndAimsWithDamping)
{
    SceneObject& player = h.GetScene().CreateObject("player");
    player.GetTransform().SetPosition({0, 0, 0});
    // Starts far from the follow pose, so a snap on the first step cannot be mistaken for damped
    // movement.
    VirtualCamera& v = Add("battle", 10, {50, 50, 50});
    v.SetFollow(&player);
    v.SetLookAt(&player);
    v.SetFollowOffset({0, 10, -10});
    v.SetPositionDamping({1, 1, 1});
    v.SetAimDamping(0);
    h.Step();
    EXPECT_EQ(Shown(), (Vector3{0, 10, -10})) << "a new target snaps";
    const Vector3 look = camera->GetTransform().Forward();
    // From (0, 10, -10) to the origin the direction is (0, -10, 10), so y and z are equal in size
    // and opposite in sign.
    EXPECT_NEAR(look.y, -look.z, 1e-5f) << "looking down at 45 degrees";

    player.GetTransform().SetPosition({10, 0, 0});
    // One damping time leaves about 1% of the 10 unit gap, hence 9.9, and the camera must not
    // overshoot the target.
    h.StepSeconds(1.0f);
    EXPECT_NEAR(Shown().x, 9.9f, 0.05f) << "damping closes about 99% of the gap in its time";
    EXPECT_LT(Shown().x, 10.0f);

    h.GetWorld().Destroy(player);
    h.Step();
    // Taken a step after the destruction, then compared with the next frame to show that the pose
    // no longer drifts.
    const Vector3 held = Shown();
    h.Step();
    EXPECT_EQ(Shown(), held) << "a destroyed target leaves the camera where it was";
    EXPECT_EQ(v.GetFollow(), nullptr);
}

} // namespace
