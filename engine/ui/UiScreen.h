#pragma once

#include "engine/scene/Component.h"

namespace engine
{

/// A screen of the UI (a menu, the HUD, a dialog): the root object of a subtree that is shown
/// and hidden as a whole by activating and deactivating it, so its widgets' OnEnable/OnDisable
/// run and they subscribe and unsubscribe there. Ownership: a component on the screen's root.
class UiScreen : public Component
{
public:
    /// Shows the screen (activates its object).
    virtual void Show();
    /// Hides the screen (deactivates its object).
    virtual void Hide();
    /// True while its object is active.
    bool IsShown() const;
};

} // namespace engine
