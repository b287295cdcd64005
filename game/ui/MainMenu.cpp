/*
 * Fills in the menu when it is enabled and turns its four buttons into one event and three views
 * shown through the UIManager. OnEnable and OnDisable both go through Listen, so the handlers
 * connected are the ones removed. The level number and the saves notice are read once per enable,
 * while the gold is handed in through SetTotalGold.
 */
#include "game/ui/MainMenu.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/StoreService.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/AudioManager.h"
#include "game/save/SaveManager.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/UIManager.h"

#include <string>

namespace GameFlow
{

void MainMenu::OnEnable()
{
    Listen(true);
    if (engine::TextLabel* level = m_LevelText.Get())
    {
        const SaveManager* save = SaveManager::Instance(GetWorld());
        // With no save manager the label reads LEVEL 1.
        level->SetText("LEVEL " + std::to_string(save ? save->DummyLevelNumber() : 1));
    }
    if (engine::SceneObject* notice = m_SavesNotice.Get())
    {
        // Set in both directions, so a notice left from an earlier showing goes away once changes
        // can be kept again.
        notice->SetActive(engine::StoreService::Of(GetWorld()).LosesChanges());
    }
}

void MainMenu::OnDisable()
{
    Listen(false);
}

// A new button needs its line only here, as connecting and disconnecting share this list.
void MainMenu::Listen(bool listen)
{
    MenuButton::Listen<&MainMenu::OnStartButtonClicked>(m_StartButton, this, listen);
    MenuButton::Listen<&MainMenu::OnSettingsButtonClicked>(m_SettingsButton, this, listen);
    MenuButton::Listen<&MainMenu::OnShopButtonClicked>(m_ShopButton, this, listen);
    MenuButton::Listen<&MainMenu::OnQuitButtonClicked>(m_QuitButton, this, listen);
}

void MainMenu::SetTotalGold(std::int32_t gold)
{
    if (gold == m_TotalGold)
    {
        return;
    }
    m_TotalGold = gold;
    if (engine::TextLabel* text = m_GoldText.Get())
    {
        text->SetText(std::to_string(gold));
    }
}

void MainMenu::OnStartButtonClicked()
{
    Raise(m_StartButtonEvent, "m_StartButtonEvent");
    PlayButtonSound();
}

void MainMenu::OnSettingsButtonClicked()
{
    UIManager::Instance(GetWorld()).Show<SettingsMenu>(true);
    PlayButtonSound();
}

void MainMenu::OnShopButtonClicked()
{
    UIManager::Instance(GetWorld()).Show<ShopView>(true);
    PlayButtonSound();
}

void MainMenu::OnQuitButtonClicked()
{
    UIManager::Instance(GetWorld()).Show<QuitConfirm>(true);
}

// The audio manager is looked up on each click; without one the click still does its work,
// silently.
void MainMenu::PlayButtonSound()
{
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->PlayEffect(SoundID::ButtonSound);
    }
}

} // namespace GameFlow
