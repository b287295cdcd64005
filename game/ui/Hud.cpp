/*
 * Turns clicks on the battle screen's buttons into events and keeps the on-screen stick in step
 * with the last input device. OnEnable connects two handlers and OnDisable removes the same two,
 * so clicks are heard only in between. Update checks the device again on each call, because the
 * player can switch it during a match.
 */
#include "game/ui/Hud.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

namespace GameFlow
{

void Hud::OnEnable()
{
    ShowStickFor(engine::InputSystem::Of(GetWorld()).LastDevice() == engine::InputDevice::Pointer);
    MenuButton::Listen<&Hud::OnPauseButtonClicked>(m_PauseButton, this, true);
    MenuButton::Listen<&Hud::OnPlayAgainButtonClicked>(m_PlayAgainButton, this, true);
}

void Hud::OnDisable()
{
    MenuButton::Listen<&Hud::OnPauseButtonClicked>(m_PauseButton, this, false);
    MenuButton::Listen<&Hud::OnPlayAgainButtonClicked>(m_PlayAgainButton, this, false);
}

void Hud::OnPauseButtonClicked()
{
    Raise(m_PauseEvent, "m_PauseEvent");
}

void Hud::OnPlayAgainButtonClicked()
{
    // Leaving is asked first, with the match paused; the pause menu's leave raises the event.
    if (PauseMenu* pause = UIManager::Instance(GetWorld()).GetView<PauseMenu>())
    {
        // The question is put before the pause event goes out, so it is already set when the
        // event's listeners run.
        pause->AskToLeave();
        Raise(m_PauseEvent, "m_PauseEvent");
        return;
    }
    // With no pause menu there is nothing to ask with, so the click leaves at once.
    Raise(m_GoToMainMenuEvent, "m_GoToMainMenuEvent");
}

void Hud::Update()
{
    const engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
    ShowStickFor(input.LastDevice() == engine::InputDevice::Pointer);
}

void Hud::ShowStickFor(bool pointer)
{
    engine::SceneObject* stick = m_Joystick.Get();
    // Update comes here repeatedly, so SetActive is called only on a change.
    if (stick && stick->IsActiveSelf() != pointer)
    {
        stick->SetActive(pointer);
    }
}

} // namespace GameFlow
