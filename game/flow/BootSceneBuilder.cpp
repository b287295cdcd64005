#include "game/flow/BootSceneBuilder.h"

#include "engine/camera/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/flow/BobAndSpin.h"
#include "game/flow/BootLoader.h"
#include "game/flow/BootLoaderEnvironment.h"
#include "game/flow/FlowPrefabs.h"

namespace GameFlow
{

using engine::MeshId;
using engine::SceneObject;
using engine::Vector3;

namespace
{
SceneObject& Place(engine::Scene& scene, SceneObject& parent, const char* name, MeshId mesh,
                   std::shared_ptr<engine::Material> material, Vector3 position,
                   Vector3 scale = Vector3::One())
{
    SceneObject& object = scene.CreateObject(name, &parent.GetTransform());
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(mesh, std::move(material));
    return object;
}

// A 6 × 6 island, the near half blue and the far half red, a camera looking down on it from the
// player's end and items bobbing above the two halves.
void BuildBackdrop(engine::Scene& scene, SceneObject& backdrop)
{
    SceneObject& cameraObject = scene.CreateObject("MenuCamera", &backdrop.GetTransform());
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.GetTransform().SetPosition({0.0f, 9.5f, -9.0f});
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.5f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetBackgroundColor({0.45f, 0.7f, 1.0f, 1.0f});

    SceneObject& sun = scene.CreateObject("Sun", &backdrop.GetTransform());
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    sun.AddComponent<engine::DirectionalLight>();

    auto blue = engine::MakeMaterial("MenuBlueGround", {0.33f, 0.58f, 1.0f, 1.0f});
    auto red = engine::MakeMaterial("MenuRedGround", {1.0f, 0.42f, 0.38f, 1.0f});
    for (int row = 0; row < 6; ++row)
    {
        for (int column = 0; column < 6; ++column)
        {
            Place(scene, backdrop, "Tile", MeshId::Tile, row < 3 ? blue : red,
                  {static_cast<float>(column) - 2.5f, 0.0f, static_cast<float>(row) - 2.5f});
        }
    }
    auto brick = engine::MakeMaterial("MenuBrick", {0.85f, 0.45f, 0.3f, 1.0f});
    auto bomb = engine::MakeMaterial("MenuBomb", {0.2f, 0.22f, 0.3f, 1.0f});
    const Vector3 items[] = {
        {-1.5f, 1.2f, -1.5f}, {1.5f, 1.4f, -1.0f}, {-1.0f, 1.3f, 1.5f}, {1.2f, 1.2f, 1.8f}};
    for (int i = 0; i < 4; ++i)
    {
        SceneObject& item =
            Place(scene, backdrop, i % 2 == 0 ? "Brick" : "Bomb", i % 2 == 0 ? MeshId::Brick : MeshId::Bomb,
                  i % 2 == 0 ? brick : bomb, items[i], Vector3::One() * 1.6f);
        item.AddComponent<BobAndSpin>().SpinSpeed = 60.0f;
    }
}
} // namespace

void BootSceneBuilder::Build(engine::Scene& scene, std::shared_ptr<VoidEventChannelSO> mainMenuDisplayed,
                             std::shared_ptr<VoidEventChannelSO> gameStart)
{
    SceneObject& backdrop = scene.CreateObject("Backdrop");
    BuildBackdrop(scene, backdrop);
    SceneObject& environment = scene.CreateObject("BootLoaderEnvironment");
    auto& switcher = environment.AddComponent<BootLoaderEnvironment>();
    switcher.m_MainMenuDisplayedEventSO = std::move(mainMenuDisplayed);
    switcher.m_GameStartEventSO = std::move(gameStart);
    switcher.m_BootLoaderEnvironmentBaseGO = &backdrop;

    SceneObject& boot = scene.CreateObject("BootLoader");
    boot.AddComponent<BootLoader>().m_SequenceManagerTemplate =
        engine::PrefabRef(FlowPrefabs::kSequenceManager);
}

} // namespace GameFlow
