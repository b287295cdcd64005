#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <memory>

namespace GameFlow
{

/// The pause menu, drawn over the battle screen (which stays as it was underneath): continue
/// resumes the match, quit leaves it for the main menu. Ownership: a screen component; buttons
/// are weak references, the events shared assets.
class PauseMenu : public View
{
public:
    engine::Handle<MenuButton> m_ContinueButton;        ///< resumes
    engine::Handle<MenuButton> m_QuitButton;            ///< leaves the match
    std::shared_ptr<AbstractGameEvent> m_ContinueEvent; ///< raised by continue
    std::shared_ptr<AbstractGameEvent> m_QuitEvent;     ///< raised by quit

    bool IsOverlay() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnContinueButtonClicked();
    void OnQuitButtonClicked();
};

} // namespace GameFlow
