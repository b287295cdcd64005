#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/data/VoidEventChannelSO.h"

#include <memory>

namespace engine
{
class Scene;
class VirtualCamera;
class World;
} // namespace engine

/// Switches between the main-menu camera and the battle camera of the camera director: the
/// main-menu camera's object is active from the main-menu notice until the game-start notice
/// (the director then shows it, by its priority), and the battle camera is pointed at the
/// player's character whenever a scene has loaded. A scene without a player leaves the battle
/// camera's targets as they were. Ownership: a component of the boot scene; the cameras are
/// weak references, the channels shared assets; the static instance is the manager created last.
class CameraManager : public engine::Component
{
public:
    std::shared_ptr<VoidEventChannelSO> m_GameStartEventSO; ///< the game-start channel (authored)
    std::shared_ptr<VoidEventChannelSO>
        m_MainMenuDisplayedEventSO;                         ///< the main-menu-displayed channel (authored)
    engine::Handle<engine::VirtualCamera> m_MainMenuCamera; ///< shown while the menu is up (authored)
    engine::Handle<engine::VirtualCamera> m_BattleCamera;   ///< follows the player (authored)

    /// The manager created last in `world`, or null.
    static CameraManager* Instance(const engine::World& world);

    /// Registers this manager as the instance.
    void Awake() override;
    /// Subscribes to the scene-loaded notice, the main-menu channel and the game-start channel.
    void OnEnable() override;
    /// Unsubscribes from the same three, in the same order.
    void OnDisable() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    void OnMainMenuDisplayed();
    void OnGameStarted();
    void SetMainMenuCameraActive(bool active);
};
