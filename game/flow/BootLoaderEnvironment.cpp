/*
 * Switches the backdrop on notices from two event channels, connected in OnEnable and disconnected
 * in OnDisable. Either channel may be empty, and the backdrop is fetched through its handle at
 * each notice, so a missing one is skipped.
 */
#include "game/flow/BootLoaderEnvironment.h"

#include "engine/scene/SceneObject.h"
#include "game/data/VoidEventChannelSO.h"

void BootLoaderEnvironment::OnEnable()
{
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Connect<&BootLoaderEnvironment::OnMainMenuDisplayed>(this);
    }
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Connect<&BootLoaderEnvironment::OnGameStart>(this);
    }
}

// Mirrors the null checks of OnEnable, so each connection made there is undone as long as the
// channel fields are not replaced while the component is enabled.
void BootLoaderEnvironment::OnDisable()
{
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Disconnect<&BootLoaderEnvironment::OnMainMenuDisplayed>(
            this);
    }
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Disconnect<&BootLoaderEnvironment::OnGameStart>(this);
    }
}

void BootLoaderEnvironment::OnMainMenuDisplayed()
{
    if (engine::SceneObject* backdrop = m_BootLoaderEnvironmentBaseGO.Get())
    {
        backdrop->SetActive(true);
    }
}

void BootLoaderEnvironment::OnGameStart()
{
    if (engine::SceneObject* backdrop = m_BootLoaderEnvironmentBaseGO.Get())
    {
        backdrop->SetActive(false);
    }
}
