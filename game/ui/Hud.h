#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <cstdint>
#include <memory>

namespace engine
{
class SceneObject;
class Slider;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The battle screen: match gold, the XP bar, the pause button (raises the pause event) and
/// the home button, which asks first: it pauses the match with the pause menu asking whether
/// to leave (PauseMenu::AskToLeave), so a stray click never abandons a match. The match
/// widgets (countdown, progress bar, level number, joystick, guide line) sit on it and are
/// shown with it. The on-screen stick shows only while the player uses the mouse or a touch;
/// keys and a pad hide it. The arrows steer here, so the screen takes no focus; Esc and P
/// pause. Ownership: a screen component; widgets are weak references, the events shared assets.
class Hud : public View
{
public:
    engine::Handle<engine::TextLabel> m_GoldText;           ///< the match gold
    engine::Handle<engine::Slider> m_XpSlider;              ///< the XP bar
    engine::Handle<MenuButton> m_PlayAgainButton;           ///< back to the main menu
    engine::Handle<MenuButton> m_PauseButton;               ///< pauses the match
    engine::Handle<engine::SceneObject> m_Joystick;         ///< the on-screen stick (shown for pointers)
    engine::Handle<engine::TextLabel> m_GuideText;          ///< a line the battle guide writes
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
    void Update() override;
    bool TakesFocus() const override { return false; }
    MenuButton* BackButton() const override { return m_PauseButton.Get(); }
    MenuButton* PauseButton() const override { return m_PauseButton.Get(); }

private:
    void ShowStickFor(bool pointer);

    void OnPauseButtonClicked();
    void OnPlayAgainButtonClicked();

    std::int32_t m_GoldValue = 0;
    float m_XpValue = 0.0f;
};

} // namespace GameFlow
