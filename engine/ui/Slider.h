#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace engine
{

class RectTransform;

/// Which way a slider's value grows.
enum class SliderDirection : std::uint8_t
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};

/// A value in a range, set from code or by dragging a finger along the slider. The value is
/// always clamped to [min, max] (and rounded with whole numbers). The fill rectangle (if set)
/// is stretched from the start edge to the value, the handle rectangle (if set) sits at the
/// value, both through their anchors, so they follow any size of slider. Ownership: a
/// component; the fill and handle are weak references to RectTransforms inside the slider.
class Slider : public Selectable
{
public:
    /// Raised with the new value whenever the value changes through SetValue or a drag.
    Signal<float> ValueChanged;

    /// The value, within [GetMin(), GetMax()].
    float GetValue() const { return m_Value; }
    /// Sets the value (clamped); raises ValueChanged when it changes.
    void SetValue(float value);
    /// Sets the value (clamped) without raising ValueChanged.
    void SetValueWithoutNotify(float value);
    /// Lower end of the range.
    float GetMin() const { return m_Min; }
    /// Upper end of the range.
    float GetMax() const { return m_Max; }
    /// Sets the range (swapped when given backwards); the value is clamped into it, with notice.
    void SetRange(float min, float max);
    /// True when the value snaps to whole numbers.
    bool GetWholeNumbers() const { return m_WholeNumbers; }
    /// Sets whole-number snapping (the value is snapped at once, with notice).
    void SetWholeNumbers(bool whole);
    /// The value as a fraction of the range, 0 to 1.
    float GetNormalizedValue() const;
    /// Sets the value from a fraction of the range.
    void SetNormalizedValue(float t) { SetValue(m_Min + (m_Max - m_Min) * t); }
    /// The direction the value grows.
    SliderDirection GetDirection() const { return m_Direction; }
    /// Sets the direction.
    void SetDirection(SliderDirection direction);
    /// The rectangle stretched to show the value.
    void SetFillRect(RectTransform* fill);
    /// The rectangle placed at the value.
    void SetHandleRect(RectTransform* handle);

protected:
    void OnPressed(const Finger& finger) override;
    void OnDragged(const Finger& finger) override;

private:
    float Constrain(float value) const;
    void SetFromPointer(const Finger& finger);
    void UpdateVisuals();

    Handle<RectTransform> m_Fill;
    Handle<RectTransform> m_Handle;
    float m_Min = 0.0f;
    float m_Max = 1.0f;
    float m_Value = 0.0f;
    SliderDirection m_Direction = SliderDirection::LeftToRight;
    bool m_WholeNumbers = false;
};

} // namespace engine
