/*
 * Turns a press on a menu button into pointer events: Down sends one at the button's centre, and
 * Up, called later, sends the matching release.
 */
#include "app/FingerPress.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MenuButton.h"

namespace app
{

bool FingerPress::Down(engine::World& world, const GameFlow::MenuButton& button)
{
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect || !button.GetSceneObject().IsActiveInHierarchy())
    {
        return false;
    }
    // Kept so that Up releases at the same point even if the button has moved since.
    m_At = rect->GetScreenRect().Center();
    engine::InputSystem::Of(world).PointerDown(m_Pointer, m_At);
    m_Down = true;
    return true;
}

void FingerPress::Up(engine::World& world)
{
    if (m_Down)
    {
        engine::InputSystem::Of(world).PointerUp(m_Pointer, m_At);
        m_Down = false;
    }
}

} // namespace app
