#include "engine/ui/Canvas.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void Canvas::SetReferenceResolution(Vector2 pixels)
{
    m_Reference = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

void Canvas::SetMatchWidthOrHeight(float match)
{
    m_Match = math::Clamp01(match);
}

void Canvas::SetConstantScaleFactor(float factor)
{
    if (factor > 0.0f)
    {
        m_ConstantFactor = factor;
    }
}

void Canvas::SetMinimumLongSide(float units)
{
    m_MinimumLongSide = std::max(units, 1.0f);
}

float Canvas::GetScaleFactor() const
{
    if (m_Mode == CanvasScaleMode::ConstantPixelSize)
    {
        return m_ConstantFactor;
    }
    const Vector2 screen = Display::Of(GetWorld()).GetSize();
    if (m_Mode == CanvasScaleMode::ShorterSide)
    {
        // The shorter side alone would squeeze a near-square window's long side below what a
        // layout needs (a 1000×1000 window would be 1080×1080 units); the long side's floor
        // then takes over and the short side grows instead.
        const float shortSide = std::min(m_Reference.x, m_Reference.y);
        const float longSide = std::max(m_MinimumLongSide, shortSide);
        return std::min(std::min(screen.x, screen.y) / shortSide, std::max(screen.x, screen.y) / longSide);
    }
    // Blending in log space keeps the factor symmetric: matching halfway between a screen twice
    // as wide and one half as tall as the reference gives 1, not 1.25.
    const float logW = std::log2(screen.x / m_Reference.x);
    const float logH = std::log2(screen.y / m_Reference.y);
    return std::exp2(math::Lerp(logW, logH, m_Match));
}

Vector2 Canvas::GetSize() const
{
    return Display::Of(GetWorld()).GetSize() / GetScaleFactor();
}

UiForm Canvas::GetForm() const
{
    const Vector2 screen = Display::Of(GetWorld()).GetSize();
    return FormOf(screen.x, screen.y);
}

Rect Canvas::GetSafeRect() const
{
    const Vector2 size = GetSize();
    const float m = std::min({m_SafeMargin, size.x * 0.5f, size.y * 0.5f});
    return {m, m, size.x - 2.0f * m, size.y - 2.0f * m};
}

UiLayout Canvas::GetRootLayout() const
{
    UiLayout root;
    root.size = GetSize();
    root.pivot = {0.5f, 0.5f};
    root.pivotPosition = root.size * 0.5f;
    root.form = GetForm();
    root.safeMargin = m_SafeMargin;
    return root;
}

void Canvas::OnEnable()
{
    UiSystem::Of(GetWorld()).RegisterCanvas(*this);
}

void Canvas::OnDisable()
{
    UiSystem::Of(GetWorld()).UnregisterCanvas(*this);
}

} // namespace engine
