/*
 * Flips a flag when a press is released over the widget, keeps the check mark's active state in
 * step and notifies listeners of the change.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/SceneObject.h"

namespace engine
{

void Toggle::SetIsOn(bool on)
{
    if (on == m_IsOn)
    {
        return;
    }
    SetIsOnWithoutNotify(on);
    ValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_IsOn = on;
    ShowCheckmark();
}

void Toggle::SetCheckmark(SceneObject* checkmark)
{
    m_Checkmark = checkmark;
    // Brings a newly assigned mark in line at once, not at the next flip.
    ShowCheckmark();
}

void Toggle::ShowCheckmark()
{
    if (SceneObject* mark = m_Checkmark.Get())
    {
        mark->SetActive(m_IsOn);
    }
}

void Toggle::OnReleased(const Finger& finger, bool releasedOver)
{
    (void)finger;
    if (releasedOver)
    {
        SetIsOn(!m_IsOn);
    }
}

} // namespace engine
