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
/// remembered for back) and the level number to play next. The upgrade panel is where the
/// upgrade buttons sit. Ownership: a screen component; widgets are weak references, the event
/// is a shared asset.
class MainMenu : public View
{
public:
    engine::Handle<engine::TextLabel> m_GoldText;          ///< the gold total
    engine::Handle<engine::TextLabel> m_LevelText;         ///< "LEVEL n", the level number to play
    engine::Handle<MenuButton> m_StartButton;              ///< starts playing
    engine::Handle<MenuButton> m_SettingsButton;           ///< opens the settings
    engine::Handle<MenuButton> m_ShopButton;               ///< opens the shop
    engine::Handle<engine::SceneObject> m_UpgradePanel;    ///< parent of the upgrade buttons
    std::shared_ptr<AbstractGameEvent> m_StartButtonEvent; ///< raised by the start button

    /// The gold shown.
    std::int32_t TotalGold() const { return m_TotalGold; }
    /// Shows `gold` (the label is written only when the value changes).
    void SetTotalGold(std::int32_t gold);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartButtonClicked();
    void OnSettingsButtonClicked();
    void OnShopButtonClicked();
    void PlayButtonSound();
    void Listen(bool listen);

    std::int32_t m_TotalGold = 0;
};

} // namespace GameFlow
