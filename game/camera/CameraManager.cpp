/*
 * Turns the scene-loaded signal and two event channels into camera changes. OnEnable connects the
 * three handlers and OnDisable disconnects them, so a disabled manager reacts to none of them.
 * Both menu handlers end in SetMainMenuCameraActive, which switches the camera's whole scene
 * object, while OnSceneLoaded re-aims the battle camera and leaves its active state alone.
 */
#include "game/camera/CameraManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/character/PlayerController.h"
#include "game/data/StaticInstance.h"

CameraManager* CameraManager::Instance(const engine::World& world)
{
    return StaticInstance<CameraManager>::Get(world);
}

void CameraManager::Awake()
{
    StaticInstance<CameraManager>::Set(GetWorld(), this);
}

void CameraManager::OnEnable()
{
    GetWorld().Scenes().SceneLoaded.Connect<&CameraManager::OnSceneLoaded>(this);
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Connect<&CameraManager::OnMainMenuDisplayed>(this);
    }
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Connect<&CameraManager::OnGameStarted>(this);
    }
}

void CameraManager::OnDisable()
{
    GetWorld().Scenes().SceneLoaded.Disconnect<&CameraManager::OnSceneLoaded>(this);
    // The disconnect goes through the same pointer as the connect, so the channel must not be
    // replaced while the manager is enabled.
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Disconnect<&CameraManager::OnMainMenuDisplayed>(this);
    }
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Disconnect<&CameraManager::OnGameStarted>(this);
    }
}

void CameraManager::OnSceneLoaded(engine::Scene& scene)
{
    (void)scene;
    // Looked up on each load because a scene may bring a new player; it is found only once
    // PlayerController::Awake has registered it.
    const PlayerController* player = PlayerController::Instance(GetWorld());
    engine::VirtualCamera* camera = m_BattleCamera.Get();
    if (!player || !camera)
    {
        return;
    }
    camera->SetFollow(&player->GetSceneObject());
    camera->SetLookAt(&player->GetSceneObject());
}

void CameraManager::OnMainMenuDisplayed()
{
    SetMainMenuCameraActive(true);
}

void CameraManager::OnGameStarted()
{
    SetMainMenuCameraActive(false);
}

void CameraManager::SetMainMenuCameraActive(bool active)
{
    if (engine::VirtualCamera* camera = m_MainMenuCamera.Get())
    {
        camera->GetSceneObject().SetActive(active);
    }
}
