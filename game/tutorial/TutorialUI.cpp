/*
 * Shows the movement hint for the device in use and retires it for good after the first movement
 * or field touch. Update polls the input system for the device and the movement axes, while
 * touches arrive through the FingerDown signal between OnEnable and OnDisable. Both routes end in
 * Dismiss, which stores the flag and schedules the hiding.
 */
#include "game/tutorial/TutorialUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/save/SaveManager.h"

const char* TutorialUI::TextFor(engine::InputDevice device)
{
    switch (device)
    {
    case engine::InputDevice::Pointer:
        return "DRAG THE STICK TO RUN";
    case engine::InputDevice::Gamepad:
        return "LEFT STICK TO RUN";
    case engine::InputDevice::Keyboard:
        break;
    }
    return "WASD / ARROW KEYS TO RUN";
}

void TutorialUI::OnEnable()
{
    engine::InputSystem::Of(GetWorld()).FingerDown.Connect<&TutorialUI::OnFingerDown>(this);
    const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(GetWorld());
    m_Dismissed = m_Dismissed || (save && save->JoystickHintDismissed());
}

void TutorialUI::OnDisable()
{
    engine::InputSystem::Of(GetWorld()).FingerDown.Disconnect<&TutorialUI::OnFingerDown>(this);
}

void TutorialUI::Update()
{
    const engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
    // A pending call means the hint was dismissed moments ago and still has its delay to run;
    // without that check it would vanish on the next frame.
    if (m_Dismissed && !IsInvoking(kDisableJoystickTutorial))
    {
        DisableJoystickTutorial(); // dismissed in an earlier battle or launch
        return;
    }
    ShowTextFor(input.LastDevice());
    if (input.GetMoveAxes().LengthSquared() > 0.0f)
    {
        Dismiss();
    }
}

void TutorialUI::ShowTextFor(engine::InputDevice device)
{
    // m_Shown starts as Keyboard, so m_HasText is what lets the first keyboard text through.
    if (m_HasText && device == m_Shown)
    {
        return;
    }
    m_Shown = device;
    m_HasText = true;
    if (engine::TextLabel* text = m_HintText.Get())
    {
        text->SetText(TextFor(device));
    }
}

void TutorialUI::OnFingerDown(const engine::Finger& finger)
{
    if (!finger.startedOverUi)
    {
        Dismiss();
    }
}

void TutorialUI::Dismiss()
{
    if (m_Dismissed)
    {
        return;
    }
    // Set before scheduling, so continued movement on later frames neither restarts the delay nor
    // saves again.
    m_Dismissed = true;
    Invoke(kDisableJoystickTutorial, kHideDelay, &TutorialUI::DisableJoystickTutorial);
    if (GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(GetWorld()))
    {
        save->SetJoystickHintDismissed();
    }
}

void TutorialUI::DisableJoystickTutorial()
{
    if (engine::SceneObject* animation = InfinityTutorialGO.Get())
    {
        animation->SetActive(false);
    }
    GetSceneObject().SetActive(false);
}
