#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/grid/GridCell.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace engine
{

/// A grid of cells laid over the ground: `columns` × `rows` cells of `cellSize` with `spacing`
/// between them, on the object's local XZ plane (columns along +X, rows along +Z), centred on
/// the object. Cells are listed in index order with a visible flag each; the flags are authored
/// as a mask. The show-cells switch tells a renderer to draw the cell outlines (a layout aid).
/// Ownership: a component; it owns its cell list.
class GridLayout : public Component
{
public:
    /// A 1 × 1 grid of one visible cell.
    GridLayout() { Rebuild(); }

    /// Sets the cell counts (each at least 1); every cell becomes visible.
    void SetSize(int columns, int rows);
    /// Columns (along local +X).
    int GetColumns() const { return m_Columns; }
    /// Rows (along local +Z).
    int GetRows() const { return m_Rows; }
    /// Number of cells, visible or not.
    int GetCellCount() const { return m_Columns * m_Rows; }
    /// Size of a cell in local units (x along X, y along Z).
    Vector2 GetCellSize() const { return m_CellSize; }
    /// Sets the cell size (components at least 0.001).
    void SetCellSize(Vector2 size);
    /// Gap between neighbouring cells in local units.
    Vector2 GetSpacing() const { return m_Spacing; }
    /// Sets the gap (components at least 0).
    void SetSpacing(Vector2 spacing);

    /// Sets every visible flag from a mask: one character per cell in index order, '#' or '1'
    /// visible, '.' or '0' hidden; spaces, newlines and '/' separate rows for readability and
    /// are skipped. A mask of the wrong length or with another character fails, naming the
    /// grid and the position, and changes nothing.
    Status SetVisibilityMask(std::string_view mask);
    /// Shows or hides one cell (ignored outside the grid).
    void SetCellVisible(int index, bool visible);
    /// True for a visible cell (false outside the grid).
    bool IsCellVisible(int index) const;
    /// Every cell in index order.
    const std::vector<GridCell>& GetCells() const { return m_Cells; }
    /// Number of visible cells.
    int GetVisibleCount() const;

    /// Centre of cell `index`, lifted `elevation` along the grid's local up, in `space`
    /// (the grid's origin and an assert outside the grid).
    Vector3 GetCellPosition(int index, GridSpace space = GridSpace::World, float elevation = 0.0f) const;
    /// The cell under a world point (projected on the grid plane), or −1 outside the cells.
    int GetCellAt(Vector3 world) const;

    /// True when the cells should be drawn.
    bool GetShowCells() const { return m_ShowCells; }
    /// The show-cells switch.
    void SetShowCells(bool show) { m_ShowCells = show; }

    /// The first enabled grid of an active object in `scene`, or null.
    static GridLayout* FindIn(const Scene& scene);

private:
    void Rebuild();

    std::vector<GridCell> m_Cells;
    Vector2 m_CellSize{1.0f, 1.0f};
    Vector2 m_Spacing;
    int m_Columns = 1;
    int m_Rows = 1;
    bool m_ShowCells = true;
};

} // namespace engine
