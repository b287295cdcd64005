/*
 * Steps through a list of hints with one counter, currentIndex, driven by two event channels. A
 * menu display first tests level progress and gold and steps only if both pass; a spend of gold
 * steps without that test. The counter only goes up, so a hint once passed does not return.
 */
#include "game/tutorial/TutorialManagerMainMenu.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/economy/PlayerInventory.h"
#include "game/save/SaveManager.h"

#include <limits>

void TutorialManagerMainMenu::OnEnable()
{
    if (m_MainMenuDisplayedEventSO)
    {
        m_MainMenuDisplayedEventSO->OnEventRaised.Connect<&TutorialManagerMainMenu::OnMainMenuDisplayed>(
            this);
    }
    if (m_GoldUsedEventSO)
    {
        m_GoldUsedEventSO->OnEventRaised.Connect<&TutorialManagerMainMenu::OnGoldUsed>(this);
    }
}

void TutorialManagerMainMenu::OnDisable()
{
    if (m_MainMenuDisplayedEventSO)
    {
        // Must name the same method and object as the Connect in OnEnable, or the shared channel
        // would go on calling this component.
        m_MainMenuDisplayedEventSO->OnEventRaised.Disconnect<&TutorialManagerMainMenu::OnMainMenuDisplayed>(
            this);
    }
    if (m_GoldUsedEventSO)
    {
        m_GoldUsedEventSO->OnEventRaised.Disconnect<&TutorialManagerMainMenu::OnGoldUsed>(this);
    }
}

void TutorialManagerMainMenu::Start()
{
    m_PlayerInventory = PlayerInventory::Instance(GetWorld());
    m_SaveManager = GameFlow::SaveManager::Instance(GetWorld());
    // Comes after both lookups because it reads them; without a save manager it returns and uses
    // up no step.
    OnMainMenuDisplayed();
}

void TutorialManagerMainMenu::SetShown(const engine::Handle<engine::SceneObject>& object, bool shown)
{
    if (engine::SceneObject* o = object.Get())
    {
        o->SetActive(shown);
    }
}

void TutorialManagerMainMenu::OnMainMenuDisplayed()
{
    const GameFlow::SaveManager* save = m_SaveManager.Get();
    if (!save)
    {
        return;
    }
    const PlayerInventory* wallet = m_PlayerInventory.Get();
    // The gold limit is exclusive: 100 hides the guide, 101 shows it. A missing wallet hides it
    // too.
    if (save->LevelProgress() != kTutorialLevelProgress || !wallet || wallet->TotalGold() <= kGoldAbove)
    {
        SetShown(m_UpgradeTutorialGO, false);
        return;
    }
    // The root goes on before the step, since UpdateTutorial may switch it off again when the
    // hints have run out.
    SetShown(m_UpgradeTutorialGO, true);
    UpdateTutorial();
}

void TutorialManagerMainMenu::UpdateTutorial()
{
    // Stopping at the maximum avoids signed overflow.
    if (currentIndex < std::numeric_limits<std::int32_t>::max())
    {
        ++currentIndex;
    }
    for (const auto& hint : m_TapTutorialGOList)
    {
        SetShown(hint, false);
    }
    // With three hints the counter goes from -1 to 0, 1 and 2, each showing its hint; at 3 the
    // root is hidden.
    if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < m_TapTutorialGOList.size())
    {
        SetShown(m_TapTutorialGOList[static_cast<std::size_t>(currentIndex)], true);
    }
    else
    {
        SetShown(m_UpgradeTutorialGO, false);
    }
}
