#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/UiForm.h"

namespace engine
{

/// Where a UI rectangle ended up after layout, in canvas units with the origin at the canvas's
/// bottom-left corner. A point given relative to the rectangle's pivot in its own (unscaled)
/// units maps to canvas space as pivotPosition + scale × point.
struct UiLayout
{
    Vector2 pivotPosition;          ///< the pivot point in canvas space
    Vector2 size;                   ///< width and height in the rectangle's own units
    Vector2 pivot{0.5f, 0.5f};      ///< pivot as fractions of the size (0,0 bottom-left)
    Vector2 scale{1.0f, 1.0f};      ///< accumulated scale of the rectangle and its ancestors
    UiForm form = UiForm::Portrait; ///< the canvas's form, handed down from the root
    float safeMargin = 0.0f;        ///< the canvas's safe margin in canvas units, handed down

    /// Maps a point relative to the pivot (own units) to canvas space.
    constexpr Vector2 ToCanvas(Vector2 local) const
    {
        return {pivotPosition.x + scale.x * local.x, pivotPosition.y + scale.y * local.y};
    }
    /// Maps a canvas point back to own units relative to the pivot (zero scale maps to zero).
    constexpr Vector2 FromCanvas(Vector2 canvas) const
    {
        return {scale.x != 0.0f ? (canvas.x - pivotPosition.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (canvas.y - pivotPosition.y) / scale.y : 0.0f};
    }
    /// Bottom-left corner relative to the pivot, own units.
    constexpr Vector2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    /// The rectangle in canvas space, scale applied.
    constexpr Rect CanvasRect() const
    {
        const Vector2 lo = ToCanvas(LocalMin());
        return {lo.x, lo.y, size.x * scale.x, size.y * scale.y};
    }
};

} // namespace engine
