/*
 * Turns the held finger into a stick value and moves the two graphics to match. A press sets the
 * centre for the whole hold, and each press or drag works out the value afresh from the finger's
 * position. Steering and letting go both end in Publish, which keeps the input source and graphics
 * in step.
 */
#include "engine/ui/VirtualJoystick.h"

#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

namespace
{

// The anchor reference point of a child anchored at the middle of `rect`, relative to its pivot.
Vector2 MiddleOf(const Rect& local)
{
    return local.Center();
}

} // namespace

void VirtualJoystick::OnPressed(const Finger& finger)
{
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
    {
        return;
    }
    m_Centre = m_Mode == JoystickMode::Floating ? rect->ScreenToLocal(finger.screenPosition)
                                                : MiddleOf(rect->GetRect());
    Steer(finger);
}

void VirtualJoystick::OnDragged(const Finger& finger)
{
    Steer(finger);
}

void VirtualJoystick::OnReleased(const Finger& finger, bool releasedOver)
{
    (void)finger;
    (void)releasedOver;
    Release();
}

void VirtualJoystick::OnPressCancelled()
{
    Release();
}

void VirtualJoystick::Steer(const Finger& finger)
{
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
    {
        return;
    }
    const Vector2 offset = (rect->ScreenToLocal(finger.screenPosition) - m_Centre) / m_Radius;
    const float length = offset.Length();
    // Dividing by the length keeps the direction: at radius 100, a finger (300, 400) from the
    // centre gives offset (3, 4), length 5 and value (0.6, 0.8).
    m_Value = length > 1.0f ? offset / length : offset;
    Publish(m_Centre - MiddleOf(rect->GetRect()));
}

void VirtualJoystick::Release()
{
    m_Value = {};
    // A zero offset also returns a floating base to the middle.
    Publish({});
}

void VirtualJoystick::Publish(Vector2 centreOffset)
{
    InputSystem::Of(GetWorld()).VirtualJoystick().SetValue(m_Value);
    if (RectTransform* base = m_Base.Get())
    {
        base->SetAnchoredPosition(centreOffset);
    }
    if (RectTransform* knob = m_Knob.Get())
    {
        knob->SetAnchoredPosition(centreOffset + m_Value * m_Radius);
    }
}

} // namespace engine
