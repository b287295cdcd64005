#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/Key.h"

namespace engine
{

class InputSystem;

/// One producer of the two movement axes: x feeds "Horizontal", y feeds "Vertical" (right and
/// up are positive). Each source has its own radial dead zone: readings whose length is at or
/// below it count as zero, longer ones are rescaled so that the live range still starts at 0
/// and ends at 1 (and capped at length 1). A radial zone keeps the stick's direction, which a
/// per-axis zone would bend toward the axes. Ownership: sources are owned by the input system.
class AxisSource
{
public:
    virtual ~AxisSource() = default;

    /// The raw reading before the dead zone, each component in [-1, 1].
    virtual Vector2 Read() const = 0;

    /// Radial dead zone, 0 to just below 1.
    float GetDeadZone() const { return m_DeadZone; }
    /// Sets the dead zone (clamped to [0, 0.99]).
    void SetDeadZone(float deadZone);
    /// A disabled source contributes nothing.
    bool IsEnabled() const { return m_Enabled; }
    /// Switches the source on or off.
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    /// The reading after the dead zone (zero when disabled).
    Vector2 Sample() const;
    /// Applies a radial dead zone to `raw`: zero inside, rescaled to [0, 1] outside; a zone of 0
    /// passes `raw` unchanged.
    static Vector2 ApplyDeadZone(Vector2 raw, float deadZone);

private:
    float m_DeadZone = 0.0f;
    bool m_Enabled = true;
};

/// A source whose value is set from outside: a gamepad stick, the on-screen joystick, a bot.
class StickAxisSource : public AxisSource
{
public:
    /// Creates a source with dead zone `deadZone`.
    explicit StickAxisSource(float deadZone = 0.0f) { SetDeadZone(deadZone); }

    Vector2 Read() const override { return m_Value; }
    /// Sets the raw value; each component is clamped to [-1, 1].
    void SetValue(Vector2 value);

private:
    Vector2 m_Value;
};

/// Which keys push an axis pair each way, up to three each; Key::Count stands for none.
struct AxisKeys
{
    Key right[3]; ///< push x up
    Key left[3];  ///< push x down
    Key up[3];    ///< push y up
    Key down[3];  ///< push y down
};

/// The keyboard (and the pad's d-pad) as a pair of axes. The movement keys (the default): A/D,
/// the left/right arrows and the d-pad's left/right feed x; S/W, the down/up arrows and the
/// d-pad's down/up feed y; the aiming keys: J/L feed x, K/I feed y. Opposite keys held together
/// cancel out.
class KeyboardAxisSource : public AxisSource
{
public:
    static constexpr AxisKeys kMoveKeys{{Key::D, Key::Right, Key::PadRight},
                                        {Key::A, Key::Left, Key::PadLeft},
                                        {Key::W, Key::Up, Key::PadUp},
                                        {Key::S, Key::Down, Key::PadDown}}; ///< WASD, the arrows, the d-pad
    static constexpr AxisKeys kAimKeys{{Key::L, Key::Count, Key::Count},
                                       {Key::J, Key::Count, Key::Count},
                                       {Key::I, Key::Count, Key::Count},
                                       {Key::K, Key::Count, Key::Count}}; ///< IJKL

    /// Reads the key state of `input` through `keys`.
    explicit KeyboardAxisSource(const InputSystem& input, const AxisKeys& keys = kMoveKeys)
        : m_Input(input), m_Keys(keys)
    {
    }

    Vector2 Read() const override;

private:
    const InputSystem& m_Input;
    AxisKeys m_Keys;
};

} // namespace engine
