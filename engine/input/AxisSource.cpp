/*
 * Turns raw stick or key readings into axis values: Sample calls the subclass's Read and passes
 * the result through the radial dead zone.
 */
#include "engine/input/AxisSource.h"

#include "engine/core/MathUtil.h"
#include "engine/input/InputSystem.h"

namespace engine
{

void AxisSource::SetDeadZone(float deadZone)
{
    // Staying below 1 keeps the divisor in ApplyDeadZone above zero.
    m_DeadZone = math::Clamp(deadZone, 0.0f, 0.99f);
}

Vector2 AxisSource::Sample() const
{
    return m_Enabled ? ApplyDeadZone(Read(), m_DeadZone) : Vector2{};
}

Vector2 AxisSource::ApplyDeadZone(Vector2 raw, float deadZone)
{
    const float length = raw.Length();
    if (length <= deadZone || length <= 0.0f)
    {
        return {};
    }
    if (deadZone <= 0.0f)
    {
        return raw; // keys and exact injected values pass unchanged
    }
    // With a zone of 0.2, length 0.6 becomes 0.4 / 0.8 = 0.5; a corner reading of (1, 1) is cut to
    // length 1.
    const float live = (std::fmin(length, 1.0f) - deadZone) / (1.0f - deadZone);
    return raw * (live / length);
}

void StickAxisSource::SetValue(Vector2 value)
{
    m_Value = {math::Clamp(value.x, -1.0f, 1.0f), math::Clamp(value.y, -1.0f, 1.0f)};
}

Vector2 KeyboardAxisSource::Read() const
{
    auto held = [this](const Key (&keys)[3])
    {
        for (const Key key : keys)
        {
            if (key != Key::Count && m_Input.IsKeyDown(key))
            {
                return 1.0f;
            }
        }
        return 0.0f;
    };
    return {held(m_Keys.right) - held(m_Keys.left), held(m_Keys.up) - held(m_Keys.down)};
}

} // namespace engine
