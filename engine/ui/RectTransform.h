#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiLayout.h"

#include <array>

namespace engine
{

class Canvas;

/// The placement of a UI element inside its parent's rectangle. The anchors are fractions of
/// the parent rectangle: equal anchors pin the element to one point of the parent, different
/// anchors stretch it with the parent. The element's size is (anchorMax − anchorMin) × parent
/// size + sizeDelta; its pivot (fractions of its own size) sits at `anchoredPosition` from the
/// anchor reference point (the anchors' rectangle at the pivot's fractions). The scene object's
/// local scale (x, y) scales the element and its children about the pivot, so a punch tween on
/// the transform's scale animates a button. A GridLayoutGroup on the parent overrides the
/// anchors and places the element itself.
///
/// Spaces: see Canvas. "World" corners are screen pixels, the space a screen-overlay UI lives
/// in. Layout is computed when asked, from the current fields up to the canvas, so it is never
/// stale. Ownership: a component; the object must sit under an object with a Canvas.
class RectTransform : public Component
{
public:
    /// Lower-left anchor (fractions of the parent rectangle).
    Vector2 GetAnchorMin() const { return m_AnchorMin; }
    /// Sets the lower-left anchor.
    void SetAnchorMin(Vector2 v) { m_AnchorMin = v; }
    /// Upper-right anchor.
    Vector2 GetAnchorMax() const { return m_AnchorMax; }
    /// Sets the upper-right anchor.
    void SetAnchorMax(Vector2 v) { m_AnchorMax = v; }
    /// Sets both anchors.
    void SetAnchors(Vector2 min, Vector2 max)
    {
        m_AnchorMin = min;
        m_AnchorMax = max;
    }
    /// Offset of the pivot from the anchor reference point, in the parent's units.
    Vector2 GetAnchoredPosition() const { return m_AnchoredPosition; }
    /// Moves the element.
    void SetAnchoredPosition(Vector2 v) { m_AnchoredPosition = v; }
    /// Size added to the anchors' span (the whole size when the anchors meet).
    Vector2 GetSizeDelta() const { return m_SizeDelta; }
    /// Sets the size delta.
    void SetSizeDelta(Vector2 v) { m_SizeDelta = v; }
    /// Pivot as fractions of the element's size.
    Vector2 GetPivot() const { return m_Pivot; }
    /// Sets the pivot.
    void SetPivot(Vector2 v) { m_Pivot = v; }
    /// Sets every placement field at once.
    void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
               Vector2 pivot = {0.5f, 0.5f});

    /// The canvas this element lies under, or null.
    Canvas* GetCanvas() const;
    /// The layout now; false (and `out` untouched) when the element is under no canvas.
    bool GetLayout(UiLayout& out) const;
    /// Own size in own units (zero when under no canvas).
    Vector2 GetSize() const;
    /// The rectangle relative to the pivot in own units (x, y = −pivot × size).
    Rect GetRect() const;
    /// The rectangle in canvas space (bottom-left origin), scale applied.
    Rect GetCanvasRect() const;
    /// The rectangle in screen pixels.
    Rect GetScreenRect() const;
    /// out-param: the four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<Vector2, 4>& out) const;
    /// The pivot point in screen pixels.
    Vector2 GetScreenPosition() const;
    /// A screen point in own units relative to the pivot.
    Vector2 ScreenToLocal(Vector2 pixels) const;
    /// True when the screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vector2 pixels) const;

    /// The layout of this element inside a parent laid out as `parent`; `slot` is the element's
    /// place among its laid-out siblings (used when the parent has a GridLayoutGroup).
    UiLayout LayoutIn(const UiLayout& parent, const class GridLayoutGroup* group, int slot) const;

private:
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100.0f, 100.0f};
    Vector2 m_Pivot{0.5f, 0.5f};
};

} // namespace engine
