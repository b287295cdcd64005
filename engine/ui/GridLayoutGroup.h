#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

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

/// Places the active children of its object (those with a RectTransform) in a grid of equal
/// cells, left to right, then top to bottom, ignoring their anchors; inactive children take no
/// cell. A list is a grid of one column (vertical) or of as many columns as children. Used for
/// buttons made at run time, such as one button per level. Ownership: a component.
class GridLayoutGroup : public Component
{
public:
    /// Size of each cell in the parent's units.
    Vector2 GetCellSize() const { return m_CellSize; }
    /// Sets the cell size.
    void SetCellSize(Vector2 size) { m_CellSize = size; }
    /// Gap between cells.
    Vector2 GetSpacing() const { return m_Spacing; }
    /// Sets the gap between cells.
    void SetSpacing(Vector2 spacing) { m_Spacing = spacing; }
    /// Sets the padding: the left, right and top edges of the parent kept free (cells flow
    /// down from the top, so a bottom edge would never be reached).
    void SetPadding(float left, float right, float top);
    /// Columns per row; 0 fits as many as the padded width holds (at least one).
    void SetColumns(int columns) { m_Columns = columns < 0 ? 0 : columns; }
    /// Horizontal placement of the cell block.
    void SetAlignment(GridAlignment alignment) { m_Alignment = alignment; }

    /// Columns used for a parent `parentSize` wide.
    int ColumnsFor(Vector2 parentSize) const;
    /// out-params: bottom-left corner (from the parent's bottom-left) and size of cell `slot`.
    void GetCell(int slot, Vector2 parentSize, Vector2& outMin, Vector2& outSize) const;
    /// The cell index of `child` among the laid-out children, or −1 when it takes none.
    int SlotOf(const class SceneObject& child) const;

private:
    Vector2 m_CellSize{100.0f, 100.0f};
    Vector2 m_Spacing;
    float m_PadLeft = 0.0f;
    float m_PadRight = 0.0f;
    float m_PadTop = 0.0f;
    int m_Columns = 0;
    GridAlignment m_Alignment = GridAlignment::Left;
};

} // namespace engine
