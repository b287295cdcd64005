#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <cstdint>
#include <memory>

namespace engine
{
class SceneObject;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The main menu: the gold total, the big start button (raises the start event, which moves
/// the flow on to the level select), the settings and shop buttons (opened over the menu,
/// remembered for back), the quit button (asks first, QuitConfirm) and the level number to
/// play next. The upgrade panel is where the upgrade buttons sit, inside the upgrade area
/// (which also holds their guide). The focus starts on the start button; Esc asks to quit.
/// When the save file cannot keep this run's progress (read-only, a full disk, …) a notice
/// under the title says so for as long as the menu is up.
/// Ownership: a screen component; widgets are weak references, the event is a shared asset.
class MainMenu : public View
{
public:
    engine::Handle<engine::TextLabel> m_GoldText;          ///< the gold total
    engine::Handle<engine::TextLabel> m_LevelText;         ///< "LEVEL n", the level number to play
    engine::Handle<MenuButton> m_StartButton;              ///< starts playing
    engine::Handle<MenuButton> m_SettingsButton;           ///< opens the settings
    engine::Handle<MenuButton> m_ShopButton;               ///< opens the shop
    engine::Handle<MenuButton> m_QuitButton;               ///< asks whether to quit the game
    engine::Handle<engine::SceneObject> m_UpgradePanel;    ///< parent of the upgrade buttons (a grid)
    engine::Handle<engine::SceneObject> m_UpgradeArea;     ///< holds the panel and its guide
    engine::Handle<engine::SceneObject> m_SavesNotice;     ///< shown while the saves cannot keep progress
    std::shared_ptr<AbstractGameEvent> m_StartButtonEvent; ///< raised by the start button

    /// The gold shown.
    std::int32_t TotalGold() const { return m_TotalGold; }
    /// Shows `gold` (the label is written only when the value changes).
    void SetTotalGold(std::int32_t gold);

    void OnEnable() override;
    void OnDisable() override;
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_StartButton.Get()); }
    MenuButton* BackButton() const override { return m_QuitButton.Get(); }

private:
    void OnStartButtonClicked();
    void OnSettingsButtonClicked();
    void OnShopButtonClicked();
    void OnQuitButtonClicked();
    void PlayButtonSound();
    void Listen(bool listen);

    std::int32_t m_TotalGold = 0;
};

} // namespace GameFlow
