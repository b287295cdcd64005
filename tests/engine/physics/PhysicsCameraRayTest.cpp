#include "PhysicsFixture.h"

#include "engine/camera/Camera.h"
#include "engine/scene/Display.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace
{

class PhysicsCameraRay : public PhysicsFixture
{
};

// Aiming code takes the camera's ray through a screen point straight into a physics query, so
// both headers meet in one translation unit and must agree on one ray type.
TEST_F(PhysicsCameraRay, TheCameraRayThroughTheScreenCentreHitsTheTileBelow)
{
    AddField(4, 4);
    Display::Of(m_Harness.GetWorld()).SetSize(540, 960);
    SceneObject& eye = Scene().CreateObject("eye");
    eye.GetTransform().SetPosition({2.5f, 10.0f, 1.5f});
    eye.GetTransform().LookAt({2.5f, 0.0f, 1.5f}, Vector3::Forward());
    Camera& camera = eye.AddComponent<Camera>();

    const Ray ray = camera.ScreenPointToRay({270.0f, 480.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(ray, 500.0f, hit, LayerBit(kGroundLayer)));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tile 2,1");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

} // namespace
