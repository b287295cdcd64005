#include "engine/ui/FingerPress.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine
{

void FingerPress::Down(World& world, Vector2 screenPixels)
{
    // The UI must be listening before the finger lands, or the first press of a session would
    // reach the field instead of the widget under it.
    UiSystem::Of(world);
    m_At = screenPixels;
    InputSystem::Of(world).PointerDown(m_Pointer, m_At);
    m_Down = true;
}

bool FingerPress::DownOn(World& world, const Component& widget)
{
    const auto* rect = widget.GetComponent<RectTransform>();
    if (!rect || !widget.GetSceneObject().IsActiveInHierarchy())
    {
        return false;
    }
    Down(world, rect->GetScreenRect().Center());
    return true;
}

void FingerPress::Up(World& world)
{
    if (m_Down)
    {
        InputSystem::Of(world).PointerUp(m_Pointer, m_At);
        m_Down = false;
    }
}

} // namespace engine
