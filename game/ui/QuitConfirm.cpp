/*
 * Connects the two buttons while the popup is shown and passes their clicks to the UI manager,
 * which does the quitting or going back.
 */
#include "game/ui/QuitConfirm.h"

#include "engine/store/StoreService.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UIManager.h"

namespace GameFlow
{

void QuitConfirm::OnEnable()
{
    Listen(true);
    if (engine::TextLabel* note = m_Note.Get())
    {
        // Looked up at every showing, so the note follows what the store reports now and not what
        // it reported when the popup was built.
        note->SetText(engine::StoreService::Of(GetWorld()).KeepsChanges()
                          ? "Your progress is saved."
                          : "Progress is not saved this run.");
    }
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
