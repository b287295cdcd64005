/*
 * Tracks the one finger holding a widget and turns its events into the hooks that derived classes
 * override. Pointer down takes the hold, and moves or releases from other fingers are ignored.
 * Release or cancel ends it.
 */
#include "engine/ui/Selectable.h"

#include "engine/input/Finger.h"

namespace engine
{

void Selectable::SetInteractable(bool interactable)
{
    m_Interactable = interactable;
    if (!interactable)
    {
        CancelPress();
    }
}

Color Selectable::GetTint() const
{
    if (!m_Interactable)
    {
        return m_Colors.disabled;
    }
    return IsPressed() ? m_Colors.pressed : m_Colors.normal;
}

void Selectable::HandlePointerDown(const Finger& finger)
{
    if (IsHeld() || !m_Interactable || !IsActiveAndEnabled())
    {
        return;
    }
    m_HeldBy = finger.id;
    m_PointerInside = true;
    OnPressed(finger);
}

void Selectable::HandlePointerMove(const Finger& finger, bool inside)
{
    if (m_HeldBy != finger.id)
    {
        return;
    }
    m_PointerInside = inside;
    OnDragged(finger);
}

void Selectable::HandlePointerUp(const Finger& finger, bool releasedOver)
{
    if (m_HeldBy != finger.id)
    {
        return;
    }
    // The hold is cleared before the hook runs, so an override already sees IsHeld() false and a
    // CancelPress from inside it does nothing.
    m_HeldBy = kNoPointer;
    m_PointerInside = false;
    OnReleased(finger, releasedOver && m_Interactable && IsActiveAndEnabled());
}

void Selectable::CancelPress()
{
    if (!IsHeld())
    {
        return;
    }
    m_HeldBy = kNoPointer;
    m_PointerInside = false;
    OnPressCancelled();
}

} // namespace engine
