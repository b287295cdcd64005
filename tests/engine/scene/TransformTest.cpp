#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using engine::testing::Harness;

// A parent turned and moved, so the world setters go through the parent's inverse.
struct Rig
{
    Harness h;
    SceneObject& parent = h.GetScene().CreateObject("parent");
    SceneObject& child = h.GetScene().CreateObject("child");
    SceneObject& grandchild = h.GetScene().CreateObject("grandchild");

    Rig()
    {
        parent.GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        child.GetTransform().SetLocalPositionAndRotation({0.5f, 0.0f, -1.0f}, Quaternion::Euler(0.0f, 30.0f, 0.0f));
        grandchild.GetTransform().SetParent(&child.GetTransform(), false);
        grandchild.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        child.GetTransform().SetChangeWatched(true);
    }
    std::size_t TakeChanged()
    {
        std::vector<Transform*> changed;
        h.GetScene().TakeChangedTransforms(changed);
        return changed.size();
    }
};

struct SetterCase
{
    const char* name;
    // Sets the child to the pose it has now (read through the same accessors).
    std::function<void(Transform&)> again;
    // Sets it to a pose that differs from it in one bit (+0 → −0 where the value is 0).
    std::function<void(Transform&)> other;
};

class TransformSameSet : public ::testing::TestWithParam<SetterCase>
{
};

// A set to the pose a transform already has is no change: nothing below it is dirtied and no
// notice goes out. A pose one bit away (even −0 for +0) still is one.
TEST_P(TransformSameSet, SameValueChangesNothingAndOtherValueDoes)
{
    Rig rig;
    Transform& t = rig.child.GetTransform();
    Transform& below = rig.grandchild.GetTransform();
    const Vector3 worldBelow = below.GetPosition();
    rig.TakeChanged();
    const auto version = t.GetVersion();
    const auto versionBelow = below.GetVersion();

    GetParam().again(t);
    EXPECT_EQ(t.GetVersion(), version);
    EXPECT_EQ(below.GetVersion(), versionBelow);
    EXPECT_EQ(rig.TakeChanged(), 0u);
    EXPECT_EQ(below.GetPosition(), worldBelow);

    GetParam().other(t);
    EXPECT_NE(t.GetVersion(), version);
    EXPECT_NE(below.GetVersion(), versionBelow);
    EXPECT_EQ(rig.TakeChanged(), 1u);
}

Vector3 Nudged(Vector3 v)
{
    v.y = v.y == 0.0f ? -0.0f : v.y * 1.0000001f;
    return v;
}

Quaternion Flipped(Quaternion q)
{
    return {-q.x, -q.y, -q.z, -q.w}; // the same turn, other bits
}

INSTANTIATE_TEST_SUITE_P(
    Transform, TransformSameSet,
    ::testing::Values(
        SetterCase{"local_position", [](Transform& t) { t.SetLocalPosition(t.GetLocalPosition()); },
                   [](Transform& t) { t.SetLocalPosition(Nudged(t.GetLocalPosition())); }},
        SetterCase{"local_rotation", [](Transform& t) { t.SetLocalRotation(t.GetLocalRotation()); },
                   [](Transform& t) { t.SetLocalRotation(Flipped(t.GetLocalRotation())); }},
        SetterCase{"local_scale", [](Transform& t) { t.SetLocalScale(t.GetLocalScale()); },
                   [](Transform& t) { t.SetLocalScale(Nudged(t.GetLocalScale())); }},
        SetterCase{"local_pose",
                   [](Transform& t) { t.SetLocalPositionAndRotation(t.GetLocalPosition(), t.GetLocalRotation()); },
                   [](Transform& t) { t.SetLocalPositionAndRotation(t.GetLocalPosition(), Flipped(t.GetLocalRotation())); }}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// A root set to its own world pose: nothing to convert, so the same value is exactly the same.
TEST(TransformSameSet, RootWorldSettersKeepAnUnchangedPose)
{
    Harness h;
    SceneObject& root = h.GetScene().CreateObject("root");
    Transform& t = root.GetTransform();
    t.SetPositionAndRotation({1.0f, 0.0f, -2.0f}, Quaternion::Euler(0.0f, 45.0f, 0.0f));
    const auto version = t.GetVersion();
    t.SetPosition(t.GetPosition());
    t.SetRotation(t.GetRotation());
    t.SetPositionAndRotation(t.GetPosition(), t.GetRotation());
    EXPECT_EQ(t.GetVersion(), version);
    t.SetRotation(Quaternion::Euler(0.0f, 46.0f, 0.0f));
    EXPECT_NE(t.GetVersion(), version);
}

} // namespace
