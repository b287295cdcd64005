/*
 * Works out where a UI element lies by walking up to a canvas and back down. GetLayout recurses
 * through the parents until it meets a Canvas, then LayoutIn places each element in its parent's
 * layout, using the form passed down from the canvas. The size, rectangle and position queries
 * read that result and fall back to zeros without a canvas. Each query repeats the walk, since no
 * layout is stored.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

namespace engine
{

namespace
{

constexpr Vector2 Mul(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

} // namespace

void RectTransform::SetAnchorMin(Vector2 v)
{
    ForEachForm([v](RectPlacement& p) { p.anchorMin = v; });
}

void RectTransform::SetAnchorMax(Vector2 v)
{
    ForEachForm([v](RectPlacement& p) { p.anchorMax = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    ForEachForm(
        [min, max](RectPlacement& p)
        {
            p.anchorMin = min;
            p.anchorMax = max;
        });
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    ForEachForm([v](RectPlacement& p) { p.anchoredPosition = v; });
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    ForEachForm([v](RectPlacement& p) { p.sizeDelta = v; });
}

void RectTransform::SetPivot(Vector2 v)
{
    ForEachForm([v](RectPlacement& p) { p.pivot = v; });
}

void RectTransform::Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                          Vector2 pivot)
{
    // No scale is passed on, so it goes back to 1 in every form.
    Place(RectPlacement{anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot});
}

void RectTransform::Place(const RectPlacement& placement)
{
    ForEachForm([&placement](RectPlacement& p) { p = placement; });
}

void RectTransform::PlaceIn(UiForm form, const RectPlacement& placement)
{
    m_Forms[static_cast<int>(form)] = placement;
}

Canvas* RectTransform::GetCanvas() const
{
    return GetComponentInParent<Canvas>();
}

UiLayout RectTransform::LayoutIn(const UiLayout& parent, const GridLayoutGroup* group, int slot) const
{
    const RectPlacement& p = m_Forms[static_cast<int>(parent.form)];
    UiLayout out;
    out.pivot = p.pivot;
    out.form = parent.form;
    out.safeMargin = parent.safeMargin;
    Vector2 pivotInParent;
    if (group && group->IsActiveAndEnabled())
    {
        Vector2 cellMin;
        group->GetCell(slot, parent.size, parent.form, cellMin, out.size);
        // The cell replaces the anchors, offset, size delta and safe-area inset; the pivot and
        // scale still apply.
        pivotInParent = parent.LocalMin() + cellMin + Mul(out.size, p.pivot);
    }
    else
    {
        // The safe margin is in canvas units; the parent's own units differ by its scale.
        Vector2 origin = parent.LocalMin();
        Vector2 span = parent.size;
        if (m_InSafeArea)
        {
            // With a margin of 20 and a parent scale of 2 the inset is 10 parent units a side. A
            // scale of 0 gives no inset instead of a division by zero.
            const Vector2 inset{parent.scale.x != 0.0f ? parent.safeMargin / parent.scale.x : 0.0f,
                                parent.scale.y != 0.0f ? parent.safeMargin / parent.scale.y : 0.0f};
            const Vector2 room{std::max(span.x - 2.0f * inset.x, 0.0f),
                               std::max(span.y - 2.0f * inset.y, 0.0f)};
            // Half the lost span goes to each side, so the room stays centred even when it is
            // clamped to 0.
            origin = origin + (span - room) * 0.5f;
            span = room;
        }
        const Vector2 lo = origin + Mul(p.anchorMin, span);
        const Vector2 hi = origin + Mul(p.anchorMax, span);
        // Anchors 0 and 1 over a span of 400 with a size delta of -20 give 380; with pivot 0.5 and
        // no offset the pivot sits at 200, leaving 10 free at each end.
        out.size = Mul(p.anchorMax - p.anchorMin, span) + p.sizeDelta;
        pivotInParent = lo + Mul(hi - lo, p.pivot) + p.anchoredPosition;
    }
    const Vector3 s = GetTransform().GetLocalScale();
    out.pivotPosition = parent.ToCanvas(pivotInParent);
    // Scales multiply down the tree, while the size above stays in the element's own unscaled
    // units.
    out.scale = Mul(parent.scale, {s.x * p.scale, s.y * p.scale});
    return out;
}

bool RectTransform::GetLayout(UiLayout& out) const
{
    const SceneObject& self = GetSceneObject();
    // A canvas on the object itself ends the walk, whatever lies above it.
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
        // A parent with neither component breaks the chain, even if a canvas lies higher up.
        return false;
    }
    const auto* group = parentObject.GetComponent<GridLayoutGroup>();
    // A child that takes no cell gets -1 here, which GetCell treats as the first cell.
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
    // Pixels become canvas units first, because the layout does not include the canvas's scale
    // factor.
    return (canvas && GetLayout(l)) ? l.FromCanvas(canvas->ScreenToCanvas(pixels)) : Vector2{};
}

bool RectTransform::ContainsScreenPoint(Vector2 pixels) const
{
    return GetScreenRect().Contains(pixels);
}

} // namespace engine
