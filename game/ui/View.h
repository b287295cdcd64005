#pragma once

#include "engine/ui/UiScreen.h"

#include <memory>

namespace engine
{
class Selectable;
} // namespace engine

namespace GameFlow
{

class AbstractGameEvent;
class MenuButton;

/// Base of every screen. A screen is shown and hidden as a whole (its object is activated and
/// deactivated), so its OnEnable/OnDisable run on every change and it subscribes to its
/// buttons there. An overlay (the pause menu, the settings popup) is shown over the screen
/// below, which stays visible and enabled underneath.
///
/// Keys: a screen that takes the focus (most do; the battle screen, whose arrows steer, does
/// not) has its widgets reached with the arrows and pressed with Enter (engine::FocusNavigator),
/// the focus starting on DefaultFocus. Esc (or the pad's B) presses the screen's BackButton
/// — its way back: pause in battle, close a popup, ask to quit on the main menu; P (or Start)
/// presses its PauseButton. Both press like a finger, through the same request the focus uses.
/// Ownership: a component on the screen's root object, under the UI root.
class View : public engine::UiScreen
{
public:
    /// Nothing by default; the UI manager never calls it.
    virtual void Initialize() {}
    /// Shows the screen (activates its object).
    void Show() override { engine::UiScreen::Show(); }
    /// Hides the screen (deactivates its object).
    void Hide() override { engine::UiScreen::Hide(); }
    /// True for screens drawn over the current one instead of replacing it.
    virtual bool IsOverlay() const { return false; }
    /// True when the keys move a focus over this screen's widgets.
    virtual bool TakesFocus() const { return true; }
    /// The widget the focus starts on (null: the first one).
    virtual engine::Selectable* DefaultFocus() const { return nullptr; }
    /// The button Esc presses (null: Esc does nothing here).
    virtual MenuButton* BackButton() const { return nullptr; }
    /// The button P presses (null: P does nothing here).
    virtual MenuButton* PauseButton() const { return nullptr; }
    /// Esc: asks for the back button to be pressed.
    void OnBackKey();
    /// P: asks for the pause button to be pressed.
    void OnPauseKey();

protected:
    /// Raises `gameEvent`; an unset one (`field` names it) is a wiring fault, logged as an error.
    void Raise(const std::shared_ptr<AbstractGameEvent>& gameEvent, const char* field);
    /// The engine button of `button`, or null (a focus default, say).
    static engine::Selectable* SelectableOf(const MenuButton* button);

private:
    void RequestPress(const MenuButton* button);
};

} // namespace GameFlow
