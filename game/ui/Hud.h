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

/// The battle screen: the pause button (raises the pause event) and
/// the home button, which asks first: it pauses the match with the pause menu asking whether
/// to leave (PauseMenu::AskToLeave), so a stray click never abandons a match. The match
/// widgets (countdown, progress bar, level number, joystick, guide line) sit on it and are
/// shown with it. The on-screen stick shows only while the player uses the mouse or a touch;
/// keys and a pad hide it. The arrows steer here, so the screen takes no focus; Esc and P
/// pause. Ownership: a screen component; widgets are weak references, the events shared assets.
class Hud : public View
{
public:
    engine::Handle<MenuButton> m_PlayAgainButton;           ///< back to the main menu
    engine::Handle<MenuButton> m_PauseButton;               ///< pauses the match
    engine::Handle<engine::SceneObject> m_Joystick;         ///< the on-screen stick (shown for pointers)
    engine::Handle<engine::TextLabel> m_GuideText;          ///< a line the battle guide writes
    std::shared_ptr<AbstractGameEvent> m_PauseEvent;        ///< raised by the pause button
    std::shared_ptr<AbstractGameEvent> m_GoToMainMenuEvent; ///< raised by the home button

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
};

} // namespace GameFlow
