/*
 * Checks the mapping between screen pixels and world rays, and the choice of the main camera. The
 * projection tests share a fixture with a fixed display size, lens and tilted pose; they turn
 * pixels into rays, project points on those rays back and compare the result with the view and
 * projection matrices. The last test works on a bare harness, because it needs a world that starts
 * without cameras.
 */
#include "engine/camera/Camera.h"

#include "engine/scene/Display.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace
{

using engine::Camera;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::testing::Harness;

// Compares axis by axis, so a failure shows which component is off, and `what` tells which
// quantity it was.
void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what)
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraProjection : public ::testing::Test
{
protected:
    CameraProjection()
    {
        // The tests repeat this size as plain numbers: (270, 480) is the centre and (540, 960) the
        // far corner. Change them together.
        engine::Display::Of(h.GetWorld()).SetSize(540, 960);
        engine::SceneObject& o = h.GetScene().CreateObject("cam");
        camera = &o.AddComponent<Camera>();
        camera->SetFieldOfView(60);
        // The near distance of 0.5 returns in the centre ray test as the offset of the ray's
        // origin from the camera.
        camera->SetClipPlanes(0.5f, 200);
        // High above the origin, tilted 60 degrees down, turned a little to the right.
        o.GetTransform().SetPositionAndRotation({1, 12, -8}, Quaternion::Euler(60, 20, 0));
    }
    Harness h;
    Camera* camera = nullptr;
};

TEST_F(CameraProjection, CentreRayRunsAlongTheViewDirectionFromTheNearPlane)
{
    const engine::Ray ray = camera->ScreenPointToRay({270, 480});
    const Vector3 forward = camera->GetTransform().Forward();
    ExpectNear(ray.direction, forward, 1e-5f, "direction");
    ExpectNear(ray.origin, camera->GetTransform().GetPosition() + forward * 0.5f, 1e-5f,
               "origin on the near plane");
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-6f);
}

TEST_F(CameraProjection, RaysProjectBackToTheirPixelsThroughTheRendererMatrices)
{
    // The view matrix stands on the right because it applies first: world to camera space, then to
    // clip space.
    const engine::Matrix4 viewProjection = camera->GetProjectionMatrix() * camera->GetViewMatrix();
    for (const Vector2 pixel : {Vector2{0, 0}, Vector2{540, 960}, Vector2{100, 800}, Vector2{400, 30}})
    {
        // 25 units along the ray lies well between the clip planes at 0.5 and 200, so the depth
        // checks below can be strict.
        const Vector3 world = camera->ScreenPointToRay(pixel).GetPoint(25.0f);
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
        EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
        EXPECT_GT(screen.z, 0.0f) << "in front of the camera";
        // The same point through the matrices a GL renderer uploads lands on the same pixel.
        const Vector3 ndc = viewProjection.MultiplyPoint(world);
        // Normalised coordinates run from -1 to 1, so 0 maps to 0.5 * 540 = 270, the middle
        // column. Y needs no flip, since screen y grows upward too.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, pixel.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, pixel.y, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraProjection, ScreenRightIsWorldRightWhenLookingAlongForward)
{
    // Replaces the fixture's tilted pose, so that screen right and up line up with world x and y.
    camera->GetTransform().SetPositionAndRotation({0, 0, 0}, Quaternion::Identity());
    const engine::Ray right = camera->ScreenPointToRay({540, 480});
    EXPECT_GT(right.direction.x, 0.0f);
    const engine::Ray top = camera->ScreenPointToRay({270, 960});
    EXPECT_GT(top.direction.y, 0.0f);
    // y / z is the tangent of the angle above the view axis: half of 60 degrees is 30, about
    // 0.577.
    EXPECT_NEAR(top.direction.y / top.direction.z, std::tan(30.0f * engine::math::kDegToRad), 1e-5f)
        << "the top edge is half the vertical field of view up";
}

TEST(CameraMain, TaggedCameraWinsAndDisabledCamerasDoNotCount)
{
    Harness h;
    EXPECT_EQ(Camera::Main(h.GetWorld()), nullptr);
    auto& plain = h.GetScene().CreateObject("plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(h.GetWorld()), &plain) << "any camera when none is tagged";
    engine::SceneObject& taggedObject = h.GetScene().CreateObject("main");
    taggedObject.SetTag(Camera::kMainCameraTag);
    auto& tagged = taggedObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(h.GetWorld()), &tagged);
    // The tag gives no precedence to a disabled camera, so the untagged one takes over again.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.GetWorld()), &plain);
    h.GetWorld().Destroy(plain.GetSceneObject());
    // The step lets the destruction take effect. What remains is the disabled tagged camera, which
    // does not count.
    h.Step();
    EXPECT_EQ(Camera::Main(h.GetWorld()), nullptr);
}

} // namespace
