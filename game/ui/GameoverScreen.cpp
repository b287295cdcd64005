/*
 * Connects the lose screen's two buttons to its two events: OnEnable attaches the click handlers,
 * OnDisable detaches the same pair, and each handler raises its event. A button added to one list
 * must be added to the other.
 */
#include "game/ui/GameoverScreen.h"

namespace GameFlow
{

void GameoverScreen::OnEnable()
{
    MenuButton::Listen<&GameoverScreen::OnPlayAgainButtonClicked>(m_PlayAgainButton, this, true);
    MenuButton::Listen<&GameoverScreen::OnGoToMainMenuButtonClicked>(m_GoToMainMenuButton, this, true);
}

void GameoverScreen::OnDisable()
{
    MenuButton::Listen<&GameoverScreen::OnPlayAgainButtonClicked>(m_PlayAgainButton, this, false);
    MenuButton::Listen<&GameoverScreen::OnGoToMainMenuButtonClicked>(m_GoToMainMenuButton, this, false);
}

void GameoverScreen::OnPlayAgainButtonClicked()
{
    Raise(m_PlayAgainEvent, "m_PlayAgainEvent");
}

void GameoverScreen::OnGoToMainMenuButtonClicked()
{
    Raise(m_GoToMainMenuEvent, "m_GoToMainMenuEvent");
}

} // namespace GameFlow
