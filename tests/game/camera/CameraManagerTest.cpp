/*
 * Checks how the camera manager picks the view and aims it. The menu camera outranks the battle
 * camera, so the manager switches views by turning the menu camera's object on or off, and the
 * director falls back to the battle camera when it is off. Notices come through two event channels
 * that the tests raise by hand, and scene loads go through builders registered by the fixture. The
 * active flag changes within the raise, while the live camera is read after a step.
 */
#include "game/camera/CameraManager.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/character/PlayerController.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using engine::SceneObject;

/// The boot scene's cameras: an output camera, the menu camera (priority 20) and the battle
/// camera (priority 10) under a camera manager; level scenes "arena" (with a player) and
/// "empty" (without) can be loaded.
class CameraManagerFixture : public ::testing::Test
{
protected:
    CameraManagerFixture()
    {
        engine::Scene& boot = m_Harness.GetScene();
        SceneObject& eye = boot.CreateObject("main camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        eye.AddComponent<engine::Camera>();
        menuCamera = &boot.CreateObject("menu camera").AddComponent<engine::VirtualCamera>();
        menuCamera->SetPriority(20);
        battleCamera = &boot.CreateObject("battle camera").AddComponent<engine::VirtualCamera>();
        battleCamera->SetPriority(10);
        {
            // The manager is enabled when this scope ends, with its channels and cameras in place.
            // The channels are declared further down but exist already, as member initialisers run
            // before the constructor's body.
            engine::ConstructionScope scope(World());
            manager = &boot.CreateObject("cameras").AddComponent<CameraManager>();
            manager->m_GameStartEventSO = gameStart;
            manager->m_MainMenuDisplayedEventSO = menuShown;
            manager->m_MainMenuCamera = menuCamera;
            manager->m_BattleCamera = battleCamera;
        }
        // Registering builds nothing yet; the player comes into being when a test loads this path.
        World().Scenes().RegisterBuilder("arena",
                                         [](engine::Scene& scene)
                                         {
                                             scene.CreateObject("player").AddComponent<PlayerController>();
                                             return engine::Status::Ok();
                                         });
        World().Scenes().RegisterBuilder("empty",
                                         [](engine::Scene& scene)
                                         {
                                             scene.CreateObject("scenery");
                                             return engine::Status::Ok();
                                         });
    }
    engine::World& World() { return m_Harness.GetWorld(); }
    void Load(const char* path)
    {
        engine::AsyncOperation load = World().Scenes().LoadSceneAsync(path);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run after a load that didn't finish.
        ASSERT_TRUE(m_Harness.StepUntil([&] { return load.IsDone(); }, 10));
    }
    engine::VirtualCamera* Live() { return engine::CameraDirector::Of(World()).GetLiveCamera(); }

    engine::testing::Harness m_Harness;
    std::shared_ptr<VoidEventChannelSO> gameStart = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<VoidEventChannelSO> menuShown = std::make_shared<VoidEventChannelSO>();
    engine::VirtualCamera* menuCamera = nullptr;
    engine::VirtualCamera* battleCamera = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerFixture, TheMenuCameraShowsFromTheMenuNoticeToTheGameStart)
{
    gameStart->RaiseEvent();
    // Read without a step in between: the manager reacts inside RaiseEvent.
    EXPECT_FALSE(menuCamera->GetSceneObject().IsActiveSelf()) << "a game start alone switches it off";
    m_Harness.Step();
    EXPECT_EQ(Live(), battleCamera);

    menuShown->RaiseEvent();
    // A handler that toggled the camera instead of setting it would turn it off again here.
    menuShown->RaiseEvent();
    EXPECT_TRUE(menuCamera->GetSceneObject().IsActiveSelf()) << "two notices in a row leave it on";
    m_Harness.Step();
    EXPECT_EQ(Live(), menuCamera);

    gameStart->RaiseEvent();
    m_Harness.Step();
    EXPECT_EQ(Live(), battleCamera);
    EXPECT_EQ(CameraManager::Instance(World()), manager);
}

// No step follows the load, so both targets must be set by the frame in which it is done. Follow
// and look-at are separate settings, and the manager has to set the two of them.
TEST_F(CameraManagerFixture, ALoadedSceneWithAPlayerAimsTheBattleCameraAtIt)
{
    Load("arena");
    const PlayerController* player = PlayerController::Instance(World());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(battleCamera->GetFollow(), &player->GetSceneObject());
    EXPECT_EQ(battleCamera->GetLookAt(), &player->GetSceneObject());
}

TEST_F(CameraManagerFixture, ALoadWithoutAPlayerLeavesTheTargetsAlone)
{
    // With a target of its own, the camera can tell "left alone" from "cleared"; starting from
    // none, both would look the same.
    SceneObject& post = m_Harness.GetScene().CreateObject("post");
    battleCamera->SetFollow(&post);
    battleCamera->SetLookAt(&post);
    Load("empty");
    EXPECT_EQ(battleCamera->GetFollow(), &post);
    EXPECT_EQ(battleCamera->GetLookAt(), &post);
}

TEST_F(CameraManagerFixture, ADisabledManagerIgnoresEverything)
{
    manager->SetEnabled(false);
    gameStart->RaiseEvent();
    // The menu camera starts out active and would be off now if the disabled manager still heard
    // the channel.
    EXPECT_TRUE(menuCamera->GetSceneObject().IsActiveSelf());
    Load("arena");
    // The arena does have a player, so a missing target shows that the load itself was ignored.
    EXPECT_EQ(battleCamera->GetFollow(), nullptr);
}

} // namespace
