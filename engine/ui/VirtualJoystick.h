#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace engine
{

class RectTransform;

/// Where the on-screen joystick's centre is when a finger takes it.
enum class JoystickMode : std::uint8_t
{
    Fixed,    ///< the centre of the joystick's rectangle
    Floating, ///< where the finger went down inside the rectangle
};

/// The on-screen joystick: a finger that goes down on its rectangle steers the movement axes
/// through the input system's VirtualJoystick source. The value is the finger's offset from
/// the centre divided by the radius, capped at length 1; it returns to zero when the finger
/// lifts or the joystick is hidden. The knob (and, floating, the base) are optional child
/// RectTransforms anchored at the joystick's centre that the renderer draws; the joystick moves
/// them. Keys never focus it. Ownership: a component; knob and base are weak references.
class VirtualJoystick : public Selectable
{
public:
    /// A stick is dragged, never focused by keys.
    VirtualJoystick() { SetFocusable(false); }

    /// Radius of full deflection in the joystick's own units (at least 1).
    void SetRadius(float radius) { m_Radius = radius < 1.0f ? 1.0f : radius; }
    /// The radius.
    float GetRadius() const { return m_Radius; }
    /// Fixed or floating centre.
    void SetMode(JoystickMode mode) { m_Mode = mode; }
    /// The knob that follows the finger.
    void SetKnob(RectTransform* knob) { m_Knob = knob; }
    /// The base ring that jumps to the finger in floating mode.
    void SetBase(RectTransform* base) { m_Base = base; }
    /// The current value, each component in [-1, 1] (before the source's dead zone).
    Vector2 GetValue() const { return m_Value; }

protected:
    void OnPressed(const Finger& finger) override;
    void OnDragged(const Finger& finger) override;
    void OnReleased(const Finger& finger, bool releasedOver) override;
    void OnPressCancelled() override;

private:
    void Steer(const Finger& finger);
    void Release();
    void Publish(Vector2 centreOffset);

    Handle<RectTransform> m_Knob;
    Handle<RectTransform> m_Base;
    Vector2 m_Centre; // own units relative to the pivot
    Vector2 m_Value;
    float m_Radius = 100.0f;
    JoystickMode m_Mode = JoystickMode::Fixed;
};

} // namespace engine
