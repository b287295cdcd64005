/*
 * Builds the boot scene in code: cameras first, then either the menu backdrop, its switch and the
 * boot loader, or, for a single battle, the prefabs of the preload list. In the full scene the
 * camera manager and the backdrop switch share the same two channels, so both react to the same
 * notices. The backdrop's pieces hang under one root object, which lets a single SetActive hide
 * them together.
 */
#include "game/flow/BootSceneBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/flow/BobAndSpin.h"
#include "game/flow/BootLoader.h"
#include "game/flow/BootLoaderEnvironment.h"
#include "game/flow/FlowPrefabs.h"
#include "game/flow/SequenceDataSO.h"
#include "game/skins/CharacterSkin.h"

namespace GameFlow
{

using engine::MeshId;
using engine::SceneObject;
using engine::Vector3;

namespace
{
// Position and scale are local to the parent, so a piece also takes on the parent's own placement
// and scale.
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

// The player's character towards the far end of the island (the near half lies under the upgrade
// cards of the upright menu), facing the menu camera in the skin it wears, with a pile of its
// bricks beside it: the shop's choice shows here at once.
void AddFigure(engine::Scene& scene, SceneObject& backdrop)
{
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(scene.GetWorld());
    auto skins = registry.Load<SkinCatalogSO>("data/skins/Skins");
    auto equipped = registry.Load<VoidEventChannelSO>("data/channels/SkinEquipped");
    // Checked before any object is created, so a failed load leaves the backdrop without a figure
    // rather than with a half-built one. When both loads fail, only the catalogue's error is
    // logged.
    if (!skins || !equipped)
    {
        scene.GetWorld().GetLog().Error("boot scene: the menu's figure: " +
                                        (!skins ? skins.Error() : equipped.Error()));
        return;
    }
    SceneObject& figure = scene.CreateObject("MenuFigure", &backdrop.GetTransform());
    figure.GetTransform().SetLocalPosition({0.1f, 0.0f, 1.0f});
    // The menu camera stands at negative z, which half a turn would face squarely; 160 degrees
    // leaves the figure turned 20 degrees away from that.
    figure.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 160.0f, 0.0f));
    figure.GetTransform().SetLocalScale(Vector3::One() * 1.4f);
    figure.AddComponent<engine::Animator>();
    auto& rig = figure.AddComponent<engine::CharacterRig>(nullptr);
    // One material serves the three bricks and the skin's m_StackMaterial, so recolouring it
    // recolours the whole pile.
    auto bricks = engine::MakeMaterial("MenuFigureBricks", {1.0f, 1.0f, 1.0f, 1.0f});
    // These are in the figure's space, so its scale of 1.4 stretches them: 0.8 sideways becomes
    // 1.12. Two bricks lie on the ground and the third sits above, midway between them at z -0.05.
    const Vector3 pile[] = {{0.8f, 0.11f, 0.1f}, {0.8f, 0.11f, -0.2f}, {0.8f, 0.33f, -0.05f}};
    for (const Vector3& at : pile)
    {
        Place(scene, figure, "Brick", MeshId::Brick, bricks, at);
    }
    auto& skin = figure.AddComponent<CharacterSkin>();
    skin.m_Rig = &rig;
    skin.m_StackMaterial = bricks;
    skin.m_Catalog = skins.Value();
    skin.m_SkinEquippedEventSO = equipped.Value();
}

// A 6 × 6 island, the near half blue and the far half red, with items bobbing above the two
// halves, seen by the menu camera from the player's end.
void BuildBackdrop(engine::Scene& scene, SceneObject& backdrop)
{
    // A child of the backdrop, so hiding the backdrop takes the menu's light away too.
    SceneObject& sun = scene.CreateObject("Sun", &backdrop.GetTransform());
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    sun.AddComponent<engine::DirectionalLight>();

    auto blue = engine::MakeMaterial("MenuBlueGround", {0.33f, 0.58f, 1.0f, 1.0f});
    auto red = engine::MakeMaterial("MenuRedGround", {1.0f, 0.42f, 0.38f, 1.0f});
    for (int row = 0; row < 6; ++row)
    {
        for (int column = 0; column < 6; ++column)
        {
            // Subtracting 2.5 centres the grid: indices 0 to 5 become -2.5 to 2.5 on both axes.
            // Rows 0 to 2, at z -2.5 to -0.5, are the blue ones.
            Place(scene, backdrop, "Tile", MeshId::Tile, row < 3 ? blue : red,
                  {static_cast<float>(column) - 2.5f, 0.0f, static_cast<float>(row) - 2.5f});
        }
    }
    auto brick = engine::MakeMaterial("MenuBrick", {0.85f, 0.45f, 0.3f, 1.0f});
    auto bomb = engine::MakeMaterial("MenuBomb", {0.2f, 0.22f, 0.3f, 1.0f});
    const Vector3 items[] = {
        {-1.5f, 1.2f, -1.5f}, {1.5f, 1.4f, -1.0f}, {-1.0f, 1.3f, 1.5f}, {1.2f, 1.2f, 1.8f}};
    // The bound must match the length of items. Even indices make bricks and odd ones bombs, so
    // each half of the island gets one of both.
    for (int i = 0; i < 4; ++i)
    {
        SceneObject& item =
            Place(scene, backdrop, i % 2 == 0 ? "Brick" : "Bomb", i % 2 == 0 ? MeshId::Brick : MeshId::Bomb,
                  i % 2 == 0 ? brick : bomb, items[i], Vector3::One() * 1.6f);
        // Added after Place has set the position, since BobAndSpin takes its start pose in Awake.
        // At 60 degrees per second a full turn lasts 6 seconds, and the default z offset keeps the
        // items out of step.
        item.AddComponent<BobAndSpin>().SpinSpeed = 60.0f;
    }
    AddFigure(scene, backdrop);
}

// The output camera, the menu's and the battle's virtual cameras (the director shows the menu
// camera, priority 20, while it is active) and the camera manager switching between them.
void BuildCameras(engine::Scene& scene, const std::shared_ptr<VoidEventChannelSO>& mainMenuDisplayed,
                  const std::shared_ptr<VoidEventChannelSO>& gameStart)
{
    SceneObject& eye = scene.CreateObject("MainCamera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetBackgroundColor({0.45f, 0.7f, 1.0f, 1.0f});

    SceneObject& menuObject = scene.CreateObject("MenuCamera");
    menuObject.GetTransform().SetPosition({0.0f, 9.5f, -9.0f});
    // Aiming depends on where the object stands, so the position is set first.
    menuObject.GetTransform().LookAt({0.0f, 0.0f, 0.5f});
    auto& menu = menuObject.AddComponent<engine::VirtualCamera>();
    menu.SetPriority(20);
    menu.SetLens(50.0f, 0.1f, 200.0f);

    SceneObject& battleObject = scene.CreateObject("BattleCamera");
    auto& battle = battleObject.AddComponent<engine::VirtualCamera>();
    battle.SetPriority(10);
    battle.SetLens(50.0f, 0.1f, 200.0f);
    // Measured from the followed target, the eye sits 7.5 behind and aims 2.5 ahead, a span of 10
    // units along z. The target itself is not set here.
    battle.SetFollowOffset({0.0f, 11.0f, -7.5f});
    battle.SetLookAtOffset({0.0f, 0.0f, 2.5f});
    battle.SetPositionDamping({0.3f, 0.3f, 0.3f});
    battle.SetAimDamping(0.2f);

    auto& manager = scene.CreateObject("CameraManager").AddComponent<CameraManager>();
    manager.m_MainMenuDisplayedEventSO = mainMenuDisplayed;
    manager.m_GameStartEventSO = gameStart;
    manager.m_MainMenuCamera = &menu;
    manager.m_BattleCamera = &battle;
}
} // namespace

void BootSceneBuilder::Build(engine::Scene& scene, std::shared_ptr<VoidEventChannelSO> mainMenuDisplayed,
                             std::shared_ptr<VoidEventChannelSO> gameStart)
{
    // Must run before the moves below: the cameras take copies of the channels while both pointers
    // are still filled.
    BuildCameras(scene, mainMenuDisplayed, gameStart);
    SceneObject& backdrop = scene.CreateObject("Backdrop");
    BuildBackdrop(scene, backdrop);
    // The switch lives on its own object beside the backdrop, so deactivating the backdrop leaves
    // the component that has to show it again untouched.
    SceneObject& environment = scene.CreateObject("BootLoaderEnvironment");
    auto& switcher = environment.AddComponent<BootLoaderEnvironment>();
    switcher.m_MainMenuDisplayedEventSO = std::move(mainMenuDisplayed);
    switcher.m_GameStartEventSO = std::move(gameStart);
    switcher.m_BootLoaderEnvironmentBaseGO = &backdrop;

    // Only a reference is stored now. BootLoader resolves it when the SDK reports ready, so the
    // sequence manager's prefab has to be registered by then.
    SceneObject& boot = scene.CreateObject("BootLoader");
    boot.AddComponent<BootLoader>().m_SequenceManagerTemplate =
        engine::PrefabRef(FlowPrefabs::kSequenceManager);
}

void BootSceneBuilder::BuildBattleOnly(engine::Scene& scene, const SequenceDataSO& data,
                                       std::shared_ptr<VoidEventChannelSO> gameStart)
{
    // The menu camera is created here as well, because BuildCameras makes the pair; its channel
    // comes from the sequence data rather than from the caller.
    BuildCameras(scene, data.m_MainMenuDisplayedEventSO, std::move(gameStart));
    engine::World& world = scene.GetWorld();
    // List order is creation order, which matters for entries that build on earlier ones, such as
    // the wallet after the UI root.
    for (const engine::PrefabRef& asset : data.m_PreloadedAssets)
    {
        // The sequence data was validated when it was loaded: a name that does not resolve is
        // reported the way the flow reports it.
        const engine::Result<const engine::Prefab*> prefab = asset.Resolve(world);
        if (!prefab)
        {
            // A failed entry costs only itself; the remaining prefabs are still instantiated.
            world.GetLog().Error("boot scene: preloaded asset: " + prefab.Error());
            continue;
        }
        prefab.Value()->Instantiate(scene, {}, engine::Quaternion::Identity());
    }
}

} // namespace GameFlow
