#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiLayout.h"

#include <array>

namespace engine
{

class Canvas;

/// Where an element sits in its parent, in one form: the fields RectTransform documents.
struct RectPlacement
{
    Vector2 anchorMin{0.5f, 0.5f};     ///< lower-left anchor (fractions of the parent rectangle)
    Vector2 anchorMax{0.5f, 0.5f};     ///< upper-right anchor
    Vector2 anchoredPosition;          ///< pivot offset from the anchor reference point, parent units
    Vector2 sizeDelta{100.0f, 100.0f}; ///< size added to the anchors' span
    Vector2 pivot{0.5f, 0.5f};         ///< pivot as fractions of the element's size
    float scale = 1.0f;                ///< scales the element and its children about the pivot

    constexpr bool operator==(const RectPlacement&) const = default;
    /// Pinned at `anchor` (both anchors there) with its pivot at `position` from it, `size`
    /// large, drawn at `scale`.
    static constexpr RectPlacement At(Vector2 anchor, Vector2 position, Vector2 size, float scale = 1.0f)
    {
        return {anchor, anchor, position, size, {0.5f, 0.5f}, scale};
    }
};

/// The placement of a UI element inside its parent's rectangle. The anchors are fractions of
/// the parent rectangle: equal anchors pin the element to one point of the parent, different
/// anchors stretch it with the parent. The element's size is (anchorMax − anchorMin) × parent
/// size + sizeDelta; its pivot (fractions of its own size) sits at `anchoredPosition` from the
/// anchor reference point (the anchors' rectangle at the pivot's fractions). The scene object's
/// local scale (x, y) scales the element and its children about the pivot, so a punch tween on
/// the transform's scale animates a button; a placement's own `scale` does the same for one
/// form (a card row drawn smaller on its side). A GridLayoutGroup on the parent overrides the
/// anchors and places the element itself.
///
/// Forms: an element keeps one placement per canvas form (portrait, landscape) and is laid out
/// with the one of the form its canvas is in. Place and the setters write every form (an
/// element looks the same in both unless told otherwise); PlaceIn writes one, so a screen
/// declares its landscape arrangement by placing its elements again for that form. The
/// getters read the portrait form's fields (GetPlacement reads either). An element marked
/// SetInSafeArea has its anchors measured from the parent's rectangle shrunk by the canvas's
/// safe margin, so a widget pinned to a corner keeps clear of the window's edge.
///
/// Spaces: see Canvas. "World" corners are screen pixels, the space a screen-overlay UI lives
/// in. Layout is computed when asked, from the current fields up to the canvas, so it is never
/// stale. Ownership: a component; the object must sit under an object with a Canvas.
class RectTransform : public Component
{
public:
    /// Lower-left anchor (fractions of the parent rectangle; portrait form).
    Vector2 GetAnchorMin() const { return m_Forms[0].anchorMin; }
    /// Sets the lower-left anchor (every form).
    void SetAnchorMin(Vector2 v);
    /// Upper-right anchor (portrait form).
    Vector2 GetAnchorMax() const { return m_Forms[0].anchorMax; }
    /// Sets the upper-right anchor (every form).
    void SetAnchorMax(Vector2 v);
    /// Sets both anchors (every form).
    void SetAnchors(Vector2 min, Vector2 max);
    /// Offset of the pivot from the anchor reference point, in the parent's units (portrait form).
    Vector2 GetAnchoredPosition() const { return m_Forms[0].anchoredPosition; }
    /// Moves the element (every form).
    void SetAnchoredPosition(Vector2 v);
    /// Size added to the anchors' span (the whole size when the anchors meet; portrait form).
    Vector2 GetSizeDelta() const { return m_Forms[0].sizeDelta; }
    /// Sets the size delta (every form).
    void SetSizeDelta(Vector2 v);
    /// Pivot as fractions of the element's size (portrait form).
    Vector2 GetPivot() const { return m_Forms[0].pivot; }
    /// Sets the pivot (every form).
    void SetPivot(Vector2 v);
    /// Sets every placement field at once, in every form.
    void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
               Vector2 pivot = {0.5f, 0.5f});
    /// Sets the placement of every form.
    void Place(const RectPlacement& placement);
    /// Sets the placement of `form` only.
    void PlaceIn(UiForm form, const RectPlacement& placement);
    /// The placement of `form`.
    const RectPlacement& GetPlacement(UiForm form) const { return m_Forms[static_cast<int>(form)]; }
    /// True when the two forms place the element differently.
    bool HasTwoForms() const { return !(m_Forms[0] == m_Forms[1]); }
    /// Measures the anchors from the parent shrunk by the canvas's safe margin (or not).
    void SetInSafeArea(bool inside) { m_InSafeArea = inside; }
    /// True when the anchors are measured inside the safe margin.
    bool IsInSafeArea() const { return m_InSafeArea; }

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
    template <typename Fn>
    void ForEachForm(Fn&& set)
    {
        for (RectPlacement& p : m_Forms)
        {
            set(p);
        }
    }

    RectPlacement m_Forms[kUiFormCount];
    bool m_InSafeArea = false;
};

} // namespace engine
