#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"

namespace engine
{

namespace
{

constexpr Vector2 Mul(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

} // namespace

void RectTransform::Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                          Vector2 pivot)
{
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_AnchoredPosition = anchoredPosition;
    m_SizeDelta = sizeDelta;
    m_Pivot = pivot;
}

Canvas* RectTransform::GetCanvas() const
{
    return GetComponentInParent<Canvas>();
}

UiLayout RectTransform::LayoutIn(const UiLayout& parent, const GridLayoutGroup* group, int slot) const
{
    UiLayout out;
    out.pivot = m_Pivot;
    Vector2 pivotInParent;
    if (group && group->IsActiveAndEnabled())
    {
        Vector2 cellMin;
        group->GetCell(slot, parent.size, cellMin, out.size);
        pivotInParent = parent.LocalMin() + cellMin + Mul(out.size, m_Pivot);
    }
    else
    {
        const Vector2 lo = parent.LocalMin() + Mul(m_AnchorMin, parent.size);
        const Vector2 hi = parent.LocalMin() + Mul(m_AnchorMax, parent.size);
        out.size = Mul(m_AnchorMax - m_AnchorMin, parent.size) + m_SizeDelta;
        pivotInParent = lo + Mul(hi - lo, m_Pivot) + m_AnchoredPosition;
    }
    const Vector3 s = GetTransform().GetLocalScale();
    out.pivotPosition = parent.ToCanvas(pivotInParent);
    out.scale = Mul(parent.scale, {s.x, s.y});
    return out;
}

bool RectTransform::GetLayout(UiLayout& out) const
{
    const SceneObject& self = GetSceneObject();
    if (const Canvas* canvas = self.GetComponent<Canvas>())
    {
        out = canvas->GetRootLayout();
        return true;
    }
    const Transform* parentTransform = self.GetTransform().GetParent();
    if (!parentTransform)
    {
        return false;
    }
    const SceneObject& parentObject = parentTransform->GetSceneObject();
    UiLayout parent;
    if (const auto* parentRect = parentObject.GetComponent<RectTransform>())
    {
        if (!parentRect->GetLayout(parent))
        {
            return false;
        }
    }
    else if (const Canvas* canvas = parentObject.GetComponent<Canvas>())
    {
        parent = canvas->GetRootLayout();
    }
    else
    {
        return false;
    }
    const auto* group = parentObject.GetComponent<GridLayoutGroup>();
    const int slot = group ? group->SlotOf(self) : 0;
    out = LayoutIn(parent, group, slot);
    return true;
}

Vector2 RectTransform::GetSize() const
{
    UiLayout l;
    return GetLayout(l) ? l.size : Vector2{};
}

Rect RectTransform::GetRect() const
{
    UiLayout l;
    if (!GetLayout(l))
    {
        return {};
    }
    const Vector2 lo = l.LocalMin();
    return {lo.x, lo.y, l.size.x, l.size.y};
}

Rect RectTransform::GetCanvasRect() const
{
    UiLayout l;
    return GetLayout(l) ? l.CanvasRect() : Rect{};
}

Rect RectTransform::GetScreenRect() const
{
    const Canvas* canvas = GetCanvas();
    return canvas ? GetCanvasRect().Scaled(canvas->GetScaleFactor()) : Rect{};
}

void RectTransform::GetWorldCorners(std::array<Vector2, 4>& out) const
{
    const Rect r = GetScreenRect();
    out = {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
           Vector2{r.x + r.width, r.y}};
}

Vector2 RectTransform::GetScreenPosition() const
{
    UiLayout l;
    const Canvas* canvas = GetCanvas();
    return (canvas && GetLayout(l)) ? l.pivotPosition * canvas->GetScaleFactor() : Vector2{};
}

Vector2 RectTransform::ScreenToLocal(Vector2 pixels) const
{
    UiLayout l;
    const Canvas* canvas = GetCanvas();
    return (canvas && GetLayout(l)) ? l.FromCanvas(canvas->ScreenToCanvas(pixels)) : Vector2{};
}

bool RectTransform::ContainsScreenPoint(Vector2 pixels) const
{
    return GetScreenRect().Contains(pixels);
}

} // namespace engine
