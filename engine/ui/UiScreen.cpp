/*
 * Shows and hides a screen by switching its scene object's active flag on and off.
 */
#include "engine/ui/UiScreen.h"

#include "engine/scene/SceneObject.h"

namespace engine
{

void UiScreen::Show()
{
    GetSceneObject().SetActive(true);
}

void UiScreen::Hide()
{
    GetSceneObject().SetActive(false);
}

bool UiScreen::IsShown() const
{
    return GetSceneObject().IsActiveSelf();
}

} // namespace engine
