/*
 * Collects the description of a surface before any mesh exists: one byte per grid cell, and world
 * rectangles that stay unsnapped until NavLattice lays them out.
 */
#include "engine/nav/NavGridBuilder.h"

#include <algorithm>

namespace engine
{

// The mask is sized from the clamped counts, which works because the header declares m_Walkable
// after them.
NavGridBuilder::NavGridBuilder(Vector3 origin, int columns, int rows, float cellSize)
    : m_Origin(origin), m_Columns(std::max(columns, 0)), m_Rows(std::max(rows, 0)), m_CellSize(cellSize),
      m_Walkable(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows), 1)
{
}

void NavGridBuilder::SetCellWalkable(int column, int row, bool walkable)
{
    if (column >= 0 && row >= 0 && column < m_Columns && row < m_Rows)
    {
        m_Walkable[static_cast<std::size_t>(row * m_Columns + column)] = walkable ? 1 : 0;
    }
}

void NavGridBuilder::SetVisibleMask(const std::vector<bool>& mask)
{
    // Entries of a mask beyond the last grid cell are ignored.
    const std::size_t n = std::min(mask.size(), m_Walkable.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        m_Walkable[i] = mask[i] ? 1 : 0;
    }
}

void NavGridBuilder::AddWalkableRect(const NavRect& rect)
{
    // Corners may come in any order: X from 5 to 2 is stored as 2 to 5, since NavLattice would
    // take a reversed range for an empty one.
    m_Rects.push_back(NavRect{std::min(rect.minX, rect.maxX), std::min(rect.minZ, rect.maxZ),
                              std::max(rect.minX, rect.maxX), std::max(rect.minZ, rect.maxZ)});
}

bool NavGridBuilder::IsCellWalkable(int column, int row) const
{
    return column >= 0 && row >= 0 && column < m_Columns && row < m_Rows &&
           m_Walkable[static_cast<std::size_t>(row * m_Columns + column)] != 0;
}

Vector3 NavGridBuilder::CellCenter(int column, int row) const
{
    return {m_Origin.x + (static_cast<float>(column) + 0.5f) * m_CellSize, m_Origin.y,
            m_Origin.z + (static_cast<float>(row) + 0.5f) * m_CellSize};
}

} // namespace engine
