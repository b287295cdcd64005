#include "engine/nav/NavLattice.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

Result<NavLattice> NavLattice::Lay(const NavGridBuilder& layout)
{
    const float cs = layout.GetCellSize();
    if (!(cs > 0.0f))
    {
        return Result<NavLattice>::Fail("navigation grid: cell size must be positive (got " + std::to_string(cs) +
                                        ")");
    }
    const Vector3 origin = layout.GetOrigin();
    // The lattice covers the grid and every rectangle, snapped to whole cells.
    int minC = 0;
    int minR = 0;
    int maxC = layout.GetColumns() - 1;
    int maxR = layout.GetRows() - 1;
    std::vector<CellSpan> spans;
    for (const NavRect& r : layout.GetRects())
    {
        // Cells whose centre lies inside the rectangle.
        const CellSpan s{static_cast<int>(std::ceil((r.minX - origin.x) / cs - 0.5f)),
                         static_cast<int>(std::ceil((r.minZ - origin.z) / cs - 0.5f)),
                         static_cast<int>(std::floor((r.maxX - origin.x) / cs - 0.5f)),
                         static_cast<int>(std::floor((r.maxZ - origin.z) / cs - 0.5f))};
        if (s.c1 < s.c0 || s.r1 < s.r0)
        {
            continue;
        }
        spans.push_back(s);
        minC = std::min(minC, s.c0);
        minR = std::min(minR, s.r0);
        maxC = std::max(maxC, s.c1);
        maxR = std::max(maxR, s.r1);
    }
    NavLattice lattice;
    lattice.m_Width = maxC - minC + 1;
    lattice.m_Height = maxR - minR + 1;
    if (lattice.m_Width <= 0 || lattice.m_Height <= 0)
    {
        return Result<NavLattice>::Fail("navigation grid: no cells (" + std::to_string(layout.GetColumns()) +
                                        " x " + std::to_string(layout.GetRows()) +
                                        " and no walkable rectangle)");
    }
    if (static_cast<long long>(lattice.m_Width) > kMaxSide || static_cast<long long>(lattice.m_Height) > kMaxSide)
    {
        return Result<NavLattice>::Fail("navigation grid: " + std::to_string(lattice.m_Width) + " x " +
                                        std::to_string(lattice.m_Height) +
                                        " cells exceed one navigation tile (at most 16383 cells a side)");
    }
    lattice.m_Origin = {origin.x + static_cast<float>(minC) * cs, origin.y, origin.z + static_cast<float>(minR) * cs};
    lattice.m_CellSize = cs;
    lattice.m_MinColumn = minC;
    lattice.m_MinRow = minR;
    lattice.MarkWalkable(layout, spans);
    return Result<NavLattice>::Ok(std::move(lattice));
}

void NavLattice::MarkWalkable(const NavGridBuilder& layout, const std::vector<CellSpan>& spans)
{
    m_Walk.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0);
    for (int r = 0; r < layout.GetRows(); ++r)
    {
        for (int c = 0; c < layout.GetColumns(); ++c)
        {
            if (layout.IsCellWalkable(c, r))
            {
                m_Walk[static_cast<std::size_t>(CellOf(c, r))] = 1;
            }
        }
    }
    for (const CellSpan& s : spans)
    {
        for (int r = s.r0; r <= s.r1; ++r)
        {
            for (int c = s.c0; c <= s.c1; ++c)
            {
                m_Walk[static_cast<std::size_t>(CellOf(c, r))] = 1;
            }
        }
    }
}

} // namespace engine
