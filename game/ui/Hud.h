#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <cstdint>
#include <memory>

namespace engine
{
class Slider;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The battle screen: match gold, the XP bar, the pause button (raises the pause event) and
/// the home button (raises the go-to-main-menu event); the match widgets (countdown, progress
/// bar, level number, joystick) sit on it and are shown with it. Ownership: a screen
/// component; widgets are weak references, the events shared assets.
class Hud : public View
{
public:
    engine::Handle<engine::TextLabel> m_GoldText;           ///< the match gold
    engine::Handle<engine::Slider> m_XpSlider;              ///< the XP bar
    engine::Handle<MenuButton> m_PlayAgainButton;           ///< back to the main menu
    engine::Handle<MenuButton> m_PauseButton;               ///< pauses the match
    std::shared_ptr<AbstractGameEvent> m_PauseEvent;        ///< raised by the pause button
    std::shared_ptr<AbstractGameEvent> m_GoToMainMenuEvent; ///< raised by the home button

    /// The gold shown.
    std::int32_t GoldValue() const { return m_GoldValue; }
    /// Shows `gold` (written only when it changes).
    void SetGoldValue(std::int32_t gold);
    /// The XP shown.
    float XpValue() const { return m_XpValue; }
    /// Shows `xp` on the bar unless it is approximately the value shown.
    void SetXpValue(float xp);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPauseButtonClicked();
    void OnPlayAgainButtonClicked();

    std::int32_t m_GoldValue = 0;
    float m_XpValue = 0.0f;
};

} // namespace GameFlow
