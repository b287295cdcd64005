#pragma once

#include "engine/ui/UiScreen.h"

#include <memory>

namespace GameFlow
{

class AbstractGameEvent;

/// Base of every screen. A screen is shown and hidden as a whole (its object is activated and
/// deactivated), so its OnEnable/OnDisable run on every change and it subscribes to its
/// buttons there. An overlay (the pause menu, the settings popup) is shown over the screen
/// below, which stays visible and enabled underneath. Ownership: a component on the screen's
/// root object, under the UI root.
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

protected:
    /// Raises `gameEvent`; an unset one (`field` names it) is a wiring fault, logged as an error.
    void Raise(const std::shared_ptr<AbstractGameEvent>& gameEvent, const char* field);
};

} // namespace GameFlow
