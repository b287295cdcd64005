/*
 * Shows the pause menu in one of two wordings, chosen when it is enabled, and turns clicks on its
 * two buttons into the continue and quit events. The wording does not change which event a button
 * raises.
 */
#include "game/ui/PauseMenu.h"

#include "engine/ui/TextLabel.h"

namespace GameFlow
{

void PauseMenu::OnEnable()
{
    // AskToLeave() must be called before the menu is enabled. Clearing the request here makes the
    // next showing read PAUSED unless it is asked for again.
    m_Asking = m_AskToLeave;
    m_AskToLeave = false;
    ShowTexts();
    MenuButton::Listen<&PauseMenu::OnContinueButtonClicked>(m_ContinueButton, this, true);
    MenuButton::Listen<&PauseMenu::OnQuitButtonClicked>(m_QuitButton, this, true);
}

void PauseMenu::OnDisable()
{
    MenuButton::Listen<&PauseMenu::OnContinueButtonClicked>(m_ContinueButton, this, false);
    MenuButton::Listen<&PauseMenu::OnQuitButtonClicked>(m_QuitButton, this, false);
    m_Asking = false;
}

void PauseMenu::ShowTexts()
{
    if (engine::TextLabel* title = m_TitleText.Get())
    {
        title->SetText(m_Asking ? kLeaveTitle : kPausedTitle);
    }
    if (engine::TextLabel* resume = m_ContinueText.Get())
    {
        resume->SetText(m_Asking ? kKeepPlayingLabel : kResumeLabel);
    }
    if (engine::TextLabel* quit = m_QuitText.Get())
    {
        quit->SetText(m_Asking ? kLeaveLabel : kQuitLabel);
    }
}

void PauseMenu::OnContinueButtonClicked()
{
    Raise(m_ContinueEvent, "m_ContinueEvent");
}

void PauseMenu::OnQuitButtonClicked()
{
    Raise(m_QuitEvent, "m_QuitEvent");
}

} // namespace GameFlow
