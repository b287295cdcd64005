#include "game/ui/QuitConfirm.h"

#include "game/ui/UIManager.h"

namespace GameFlow
{

void QuitConfirm::OnEnable()
{
    Listen(true);
}

void QuitConfirm::OnDisable()
{
    Listen(false);
}

void QuitConfirm::Listen(bool listen)
{
    MenuButton::Listen<&QuitConfirm::OnQuitClicked>(m_QuitButton, this, listen);
    MenuButton::Listen<&QuitConfirm::OnCancelClicked>(m_CancelButton, this, listen);
}

void QuitConfirm::OnQuitClicked()
{
    UIManager::Instance(GetWorld()).RequestQuit();
}

void QuitConfirm::OnCancelClicked()
{
    UIManager::Instance(GetWorld()).GoBack();
}

} // namespace GameFlow
