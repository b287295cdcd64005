#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiForm.h"

#include <cstdint>

namespace engine
{

/// Horizontal placement of the block of cells inside the padded parent.
enum class GridAlignment : std::uint8_t
{
    Left,
    Center,
    Right,
};

/// How a grid lays its cells out in one form.
struct GridSettings
{
    Vector2 cellSize{100.0f, 100.0f}; ///< size of each cell in the parent's units
    Vector2 spacing;                  ///< gap between cells
    float padLeft = 0.0f;             ///< left edge kept free
    float padRight = 0.0f;            ///< right edge kept free
    float padTop = 0.0f;              ///< top edge kept free
    float padBottom = 0.0f;           ///< bottom edge kept free (only shrinking to fit reads it)
    int columns = 0;                  ///< columns per row; 0 fits as many as the padded width holds
    GridAlignment alignment = GridAlignment::Left; ///< horizontal placement of the cell block
    bool shrinkToFit = false; ///< cells and gaps shrink alike when the block outgrows the padded parent
};

/// Places the active children of its object (those with a RectTransform) in a grid of equal
/// cells, left to right, then top to bottom, ignoring their anchors; inactive children take no
/// cell. A list is a grid of one column (vertical) or of as many columns as children. Used for
/// buttons made at run time, such as one button per level. The grid keeps one GridSettings per
/// canvas form: the setters change both, SetSettings one (a grid of 3 columns upright and 5 on
/// its side). With shrinkToFit a block that would not fit the padded parent is scaled down
/// (cells and gaps alike) until it does, so more children never spill out. Ownership: a component.
class GridLayoutGroup : public Component
{
public:
    /// Size of each cell in the parent's units (portrait form).
    Vector2 GetCellSize() const { return m_Forms[0].cellSize; }
    /// Sets the cell size (both forms).
    void SetCellSize(Vector2 size);
    /// Gap between cells (portrait form).
    Vector2 GetSpacing() const { return m_Forms[0].spacing; }
    /// Sets the gap between cells (both forms).
    void SetSpacing(Vector2 spacing);
    /// Sets the left, right and top padding (both forms).
    void SetPadding(float left, float right, float top);
    /// Columns per row, 0 for as many as fit (both forms).
    void SetColumns(int columns);
    /// Horizontal placement of the cell block (both forms).
    void SetAlignment(GridAlignment alignment);
    /// Scales oversized blocks down to fit (both forms).
    void SetShrinkToFit(bool shrink);
    /// The settings of `form`.
    const GridSettings& GetSettings(UiForm form) const { return m_Forms[static_cast<int>(form)]; }
    /// Replaces the settings of `form` only.
    void SetSettings(UiForm form, const GridSettings& settings);

    /// Columns used for a parent `parentSize` wide, in `form`.
    int ColumnsFor(Vector2 parentSize, UiForm form = UiForm::Portrait) const;
    /// out-params: bottom-left corner (from the parent's bottom-left) and size of cell `slot`.
    void GetCell(int slot, Vector2 parentSize, UiForm form, Vector2& outMin, Vector2& outSize) const;
    /// The cell index of `child` among the laid-out children, or −1 when it takes none.
    int SlotOf(const class SceneObject& child) const;
    /// Number of children that take a cell.
    int LaidOutCount() const;

private:
    template <typename Fn>
    void ForEachForm(Fn&& set)
    {
        for (GridSettings& s : m_Forms)
        {
            set(s);
        }
    }

    GridSettings m_Forms[kUiFormCount];
};

} // namespace engine
