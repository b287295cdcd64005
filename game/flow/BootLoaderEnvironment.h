#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <memory>

class VoidEventChannelSO;

namespace engine
{
class SceneObject;
} // namespace engine

/// The boot scene's backdrop switch: shown whenever the main menu is displayed, hidden when a
/// match starts. Ownership: a component of the boot scene; the backdrop is a weak reference,
/// the channels shared assets.
class BootLoaderEnvironment : public engine::Component
{
public:
    std::shared_ptr<VoidEventChannelSO> m_MainMenuDisplayedEventSO;    ///< shows the backdrop
    std::shared_ptr<VoidEventChannelSO> m_GameStartEventSO;            ///< hides it
    engine::Handle<engine::SceneObject> m_BootLoaderEnvironmentBaseGO; ///< the backdrop

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMainMenuDisplayed();
    void OnGameStart();
};
