/*
 * Plays one complete tap through the world's input system, with the caller's stepFrame running the
 * frames that process the press and the release.
 */
#include "game/ui/ButtonPress.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/MenuButton.h"

namespace GameFlow
{

bool ButtonPress::Press(engine::World& world, const MenuButton& button,
                        const std::function<void()>& stepFrame)
{
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect || !button.GetSceneObject().IsActiveInHierarchy())
    {
        return false;
    }
    engine::UiSystem::Of(world);
    // Read once, so the release lands where the press did even if the first frame moves the
    // button.
    const engine::Vector2 centre = rect->GetScreenRect().Center();
    engine::InputSystem& input = engine::InputSystem::Of(world);
    input.PointerDown(kPointerId, centre);
    stepFrame();
    input.PointerUp(kPointerId, centre);
    stepFrame();
    return true;
}

} // namespace GameFlow
