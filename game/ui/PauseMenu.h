#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <memory>

namespace engine
{
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The pause menu, drawn over the battle screen (which stays as it was underneath): continue
/// resumes the match, quit leaves it for the main menu; it lists the controls. Opened by the
/// battle screen's home button it asks whether to leave instead ("LEAVE THE MATCH?", keep
/// playing / leave), for that showing only. The focus starts on continue; Esc and P resume.
/// Ownership: a screen component; buttons and labels are weak references, the events shared assets.
class PauseMenu : public View
{
public:
    engine::Handle<MenuButton> m_ContinueButton;        ///< resumes
    engine::Handle<MenuButton> m_QuitButton;            ///< leaves the match
    std::shared_ptr<AbstractGameEvent> m_ContinueEvent; ///< raised by continue
    std::shared_ptr<AbstractGameEvent> m_QuitEvent;     ///< raised by quit
    engine::Handle<engine::TextLabel> m_TitleText;      ///< "PAUSED", or the leave question
    engine::Handle<engine::TextLabel> m_ContinueText;   ///< continue's label
    engine::Handle<engine::TextLabel> m_QuitText;       ///< quit's label

    /// The next showing asks whether to leave the match.
    void AskToLeave() { m_AskToLeave = true; }
    /// True while the menu asks whether to leave.
    bool IsAskingToLeave() const { return m_Asking; }

    bool IsOverlay() const override { return true; }
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_ContinueButton.Get()); }
    MenuButton* BackButton() const override { return m_ContinueButton.Get(); }
    MenuButton* PauseButton() const override { return m_ContinueButton.Get(); }
    void OnEnable() override;
    void OnDisable() override;

    static constexpr const char* kPausedTitle = "PAUSED";            ///< the title when paused
    static constexpr const char* kLeaveTitle = "LEAVE THE MATCH?";   ///< the title when asking
    static constexpr const char* kResumeLabel = "RESUME";            ///< continue when paused
    static constexpr const char* kKeepPlayingLabel = "KEEP PLAYING"; ///< continue when asking
    static constexpr const char* kQuitLabel = "QUIT";                ///< quit when paused
    static constexpr const char* kLeaveLabel = "LEAVE";              ///< quit when asking

private:
    void OnContinueButtonClicked();
    void OnQuitButtonClicked();
    void ShowTexts();

    bool m_AskToLeave = false;
    bool m_Asking = false;
};

} // namespace GameFlow
