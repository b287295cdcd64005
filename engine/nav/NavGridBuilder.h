#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// A walkable rectangle on the ground plane, in world X/Z.
struct NavRect
{
    float minX = 0.0f; ///< lowest X
    float minZ = 0.0f; ///< lowest Z
    float maxX = 0.0f; ///< highest X
    float maxZ = 0.0f; ///< highest Z
};

/// Describes a navigation surface laid on a grid of square cells: the grid's cells that are
/// walkable (the visible ground cells), plus extra walkable rectangles around it (platforms,
/// collecting areas). Rectangles are snapped to the same cell lattice (a cell joins when its
/// centre lies inside the rectangle), so cells outside the grid's columns and rows become
/// walkable too and every cell stays one polygon that can be carved on its own.
/// Ownership: a plain value handed to NavMesh::Build.
class NavGridBuilder
{
public:
    /// A grid of `columns` × `rows` cells of `cellSize` world units; `origin` is the world
    /// corner of cell (0, 0) at the lowest X and Z, its Y the walking height. All cells start walkable.
    NavGridBuilder(Vector3 origin, int columns, int rows, float cellSize);

    /// Marks one grid cell walkable (visible) or not; cells outside the grid are ignored.
    void SetCellWalkable(int column, int row, bool walkable);
    /// Sets every grid cell from a mask in row-major order (index = row × columns + column);
    /// a shorter mask leaves the remaining cells as they were.
    void SetVisibleMask(const std::vector<bool>& mask);
    /// Adds a walkable rectangle (world X/Z).
    void AddWalkableRect(const NavRect& rect);
    /// Cuts a surface larger than `cells` × `cells` into navigation tiles that size (at most
    /// 64); 0, the default, keeps a surface of up to 64 × 64 in one tile and cuts a larger one
    /// into tiles of 32.
    void SetTileSide(int cells) { m_TileSide = cells < 0 ? 0 : cells; }

    /// World corner of cell (0, 0) (lowest X and Z; Y = walking height).
    Vector3 GetOrigin() const { return m_Origin; }
    /// Number of grid columns (along X).
    int GetColumns() const { return m_Columns; }
    /// Number of grid rows (along Z).
    int GetRows() const { return m_Rows; }
    /// Edge length of a cell in world units.
    float GetCellSize() const { return m_CellSize; }
    /// True when the grid cell is walkable.
    bool IsCellWalkable(int column, int row) const;
    /// The extra rectangles.
    const std::vector<NavRect>& GetRects() const { return m_Rects; }
    /// Cells along a navigation tile's side asked for (0 for the default).
    int GetTileSide() const { return m_TileSide; }
    /// World centre of a cell (any lattice cell, inside the grid or not).
    Vector3 CellCenter(int column, int row) const;

private:
    Vector3 m_Origin;
    int m_Columns;
    int m_Rows;
    float m_CellSize;
    int m_TileSide = 0;
    std::vector<std::uint8_t> m_Walkable;
    std::vector<NavRect> m_Rects;
};

} // namespace engine
