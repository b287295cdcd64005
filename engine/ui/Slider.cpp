/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle rectangle.
 * New values pass through Constrain and then UpdateVisuals, whether they come from code, a changed
 * range or a finger. A finger position becomes a fraction of the slider's own rectangle, which
 * SetNormalizedValue maps back to the range.
 */
#include "engine/ui/Slider.h"

#include "engine/core/MathUtil.h"
#include "engine/input/Finger.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>

namespace engine
{

namespace
{

bool IsVertical(SliderDirection d)
{
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

bool IsReversed(SliderDirection d)
{
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

} // namespace

float Slider::Constrain(float value) const
{
    float v = math::Clamp(value, m_Min, m_Max);
    if (m_WholeNumbers)
    {
        // Rounding can leave a range with fractional ends, so the result is clamped to the whole
        // numbers inside it: with a maximum of 2.6, the value 2.6 rounds to 3 and comes back to 2.
        v = math::Clamp(std::round(v), std::ceil(m_Min), std::floor(m_Max));
    }
    return v;
}

void Slider::SetValue(float value)
{
    const float old = m_Value;
    SetValueWithoutNotify(value);
    // Compared after constraining, so asking for more than the maximum raises nothing when the
    // value is already there.
    if (m_Value != old)
    {
        ValueChanged.Raise(m_Value);
    }
}

void Slider::SetValueWithoutNotify(float value)
{
    m_Value = Constrain(value);
    UpdateVisuals();
}

void Slider::SetRange(float min, float max)
{
    if (min > max)
    {
        std::swap(min, max);
    }
    m_Min = min;
    m_Max = max;
    // Needed even when the value still fits, because its fraction of the new range differs and the
    // fill and handle must move.
    SetValue(m_Value);
}

void Slider::SetWholeNumbers(bool whole)
{
    m_WholeNumbers = whole;
    SetValue(m_Value);
}

float Slider::GetNormalizedValue() const
{
    // An empty range gives 0 instead of a division by zero.
    return m_Max > m_Min ? (m_Value - m_Min) / (m_Max - m_Min) : 0.0f;
}

void Slider::SetDirection(SliderDirection direction)
{
    m_Direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill)
{
    m_Fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    m_Handle = handle;
    UpdateVisuals();
}

void Slider::OnPressed(const Finger& finger)
{
    SetFromPointer(finger);
}

void Slider::OnDragged(const Finger& finger)
{
    SetFromPointer(finger);
}

void Slider::SetFromPointer(const Finger& finger)
{
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
    {
        return;
    }
    const Rect local = rect->GetRect();
    const Vector2 p = rect->ScreenToLocal(finger.screenPosition);
    const bool vertical = IsVertical(m_Direction);
    const float extent = vertical ? local.height : local.width;
    if (extent <= 0.0f)
    {
        return;
    }
    // With local.x at -100 and a width of 200, p.x = 50 gives 0.75, which becomes 0.25 when
    // reversed.
    float t = math::Clamp01(vertical ? (p.y - local.y) / extent : (p.x - local.x) / extent);
    if (IsReversed(m_Direction))
    {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals()
{
    const float t = GetNormalizedValue();
    const int axis = IsVertical(m_Direction) ? 1 : 0;
    const bool reversed = IsReversed(m_Direction);
    // Changes one coordinate of a copy, so the anchors across the sliding axis keep their values.
    auto along = [axis](Vector2 v, float value)
    {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = m_Fill.Get())
    {
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vector2 lo = along(fill->GetAnchorMin(), reversed ? 1.0f - t : 0.0f);
        Vector2 hi = along(fill->GetAnchorMax(), reversed ? 1.0f : t);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = m_Handle.Get())
    {
        const float at = reversed ? 1.0f - t : t;
        handle->SetAnchors(along(handle->GetAnchorMin(), at), along(handle->GetAnchorMax(), at));
    }
}

} // namespace engine
