#include "game/tutorial/TutorialUI.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

void TutorialUI::OnEnable()
{
    engine::InputSystem::Of(GetWorld()).FingerDown.Connect<&TutorialUI::OnFingerDown>(this);
}

void TutorialUI::OnDisable()
{
    engine::InputSystem::Of(GetWorld()).FingerDown.Disconnect<&TutorialUI::OnFingerDown>(this);
}

void TutorialUI::OnFingerDown(const engine::Finger& finger)
{
    if (!finger.startedOverUi)
    {
        Invoke(kDisableJoystickTutorial, kHideDelay, &TutorialUI::DisableJoystickTutorial);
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
