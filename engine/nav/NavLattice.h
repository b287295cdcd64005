#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavGridBuilder.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// The first stage of a navigation build: the square-cell lattice that covers a layout's grid
/// and every walkable rectangle snapped to whole cells, and which of its cells are walkable.
/// Lattice coordinates (x, z) start at 0 in the lowest corner; layout columns and rows are
/// offset by (GetMinColumn(), GetMinRow()), which are ≤ 0 when a rectangle reaches past the
/// grid's low sides. Ownership: a plain value.
class NavLattice
{
public:
    /// Most cells along either side: the lattice is quantised to 4 Detour vertex units a cell,
    /// which must fit 16 bits.
    static constexpr int kMaxSide = 0xfffe / 4;

    /// Lays `layout` out; fails with a message when its cell size is not positive or it has no cells.
    static Result<NavLattice> Lay(const NavGridBuilder& layout);

    /// World corner of lattice cell (0, 0) (lowest X and Z; Y = walking height).
    Vector3 GetOrigin() const { return m_Origin; }
    /// Edge length of a cell in world units.
    float GetCellSize() const { return m_CellSize; }
    /// Layout column of lattice column 0.
    int GetMinColumn() const { return m_MinColumn; }
    /// Layout row of lattice row 0.
    int GetMinRow() const { return m_MinRow; }
    /// Number of lattice columns (along X).
    int GetWidth() const { return m_Width; }
    /// Number of lattice rows (along Z).
    int GetHeight() const { return m_Height; }
    /// Number of lattice cells (width × height).
    int GetCellCount() const { return m_Width * m_Height; }
    /// True when lattice cell `cell` (index z × width + x) is walkable.
    bool IsWalkable(int cell) const { return m_Walk[static_cast<std::size_t>(cell)] != 0; }
    /// The lattice cell index of layout cell (`column`, `row`), −1 outside the lattice.
    int CellOf(int column, int row) const
    {
        const int x = column - m_MinColumn;
        const int z = row - m_MinRow;
        return (x < 0 || z < 0 || x >= m_Width || z >= m_Height) ? -1 : z * m_Width + x;
    }
    /// World centre of lattice cell `cell` (Y = walking height).
    Vector3 CellCenter(int cell) const
    {
        return {m_Origin.x + (static_cast<float>(cell % m_Width) + 0.5f) * m_CellSize, m_Origin.y,
                m_Origin.z + (static_cast<float>(cell / m_Width) + 0.5f) * m_CellSize};
    }

private:
    // A rectangle's cells in layout columns and rows, inclusive.
    struct CellSpan
    {
        int c0, r0, c1, r1;
    };

    void MarkWalkable(const NavGridBuilder& layout, const std::vector<CellSpan>& spans);

    std::vector<std::uint8_t> m_Walk; // lattice cell → 1 when walkable
    Vector3 m_Origin;
    float m_CellSize = 1.0f;
    int m_MinColumn = 0;
    int m_MinRow = 0;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace engine
