#include "game/ui/PauseMenu.h"

namespace GameFlow
{

void PauseMenu::OnEnable()
{
    MenuButton::Listen<&PauseMenu::OnContinueButtonClicked>(m_ContinueButton, this, true);
    MenuButton::Listen<&PauseMenu::OnQuitButtonClicked>(m_QuitButton, this, true);
}

void PauseMenu::OnDisable()
{
    MenuButton::Listen<&PauseMenu::OnContinueButtonClicked>(m_ContinueButton, this, false);
    MenuButton::Listen<&PauseMenu::OnQuitButtonClicked>(m_QuitButton, this, false);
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
