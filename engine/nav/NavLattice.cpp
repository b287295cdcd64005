/*
 * Works out the cell lattice that a layout needs and how it is cut into tiles. Lay first grows the
 * grid's cell range by each rectangle's snapped span, then has ChooseTiles settle the tile size,
 * and last has MarkWalkable fill the walk mask. That order matters: a lattice with too many tiles
 * is refused before its mask is allocated, and the mask can be indexed only once the lowest
 * column, lowest row and size are set.
 */
#include "engine/nav/NavLattice.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

namespace
{
// A snapped cell coordinate held where it cannot overflow; a rectangle reaching that far fails
// the tile limit anyway.
int ClampCell(float cells)
{
    // 2^28 is exact as a float, and a width between both limits, 2^29 + 1, still fits an int.
    constexpr float kFar = static_cast<float>(1 << 28);
    return static_cast<int>(std::clamp(cells, -kFar, kFar));
}

// The smallest number of bits that can number `count` things: 1 needs 0, 1024 needs 10 and 1025
// needs 11.
int BitsFor(long long count)
{
    int bits = 0;
    while ((1LL << bits) < count)
    {
        ++bits;
    }
    return bits;
}
} // namespace

Result<NavLattice> NavLattice::Lay(const NavGridBuilder& layout)
{
    const float cs = layout.GetCellSize();
    // Written as a negation so that a cell size that is not a number fails too.
    if (!(cs > 0.0f))
    {
        return Result<NavLattice>::Fail("navigation grid: cell size must be positive (got " + std::to_string(cs) +
                                        ")");
    }
    const Vector3 origin = layout.GetOrigin();
    // The lattice covers the grid and every rectangle, snapped to whole cells.
    int minC = 0;
    int minR = 0;
    // An empty grid gives -1 here, so without rectangles the width comes to 0 and is refused
    // below.
    int maxC = layout.GetColumns() - 1;
    int maxR = layout.GetRows() - 1;
    std::vector<CellSpan> spans;
    for (std::size_t i = 0; i < layout.GetRects().size(); ++i)
    {
        const NavRect& r = layout.GetRects()[i];
        // Clamping lets such a value through, and converting it to int would be undefined.
        if (std::isnan(r.minX) || std::isnan(r.minZ) || std::isnan(r.maxX) || std::isnan(r.maxZ))
        {
            return Result<NavLattice>::Fail("navigation grid: walkable rectangle " + std::to_string(i + 1) +
                                            " has a corner that is not a number");
        }
        // Cells whose centre lies inside the rectangle.
        const CellSpan s{ClampCell(std::ceil((r.minX - origin.x) / cs - 0.5f)),
                         ClampCell(std::ceil((r.minZ - origin.z) / cs - 0.5f)),
                         ClampCell(std::floor((r.maxX - origin.x) / cs - 0.5f)),
                         ClampCell(std::floor((r.maxZ - origin.z) / cs - 0.5f))};
        // A rectangle that holds no cell centre adds nothing. With cells of 1 from origin 0, X
        // from 0.6 to 2.5 gives columns 1 to 2, while 0.6 to 1.4 gives 1 to 0, an empty span.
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
    if (Status tiled = lattice.ChooseTiles(layout.GetTileSide()); !tiled)
    {
        return Result<NavLattice>::Fail(tiled.Error());
    }
    // Moves the corner to the lowest column and row: origin 10, cell size 2 and lowest column -3
    // give 4.
    lattice.m_Origin = {origin.x + static_cast<float>(minC) * cs, origin.y, origin.z + static_cast<float>(minR) * cs};
    lattice.m_CellSize = cs;
    lattice.m_MinColumn = minC;
    lattice.m_MinRow = minR;
    lattice.MarkWalkable(layout, spans);
    return Result<NavLattice>::Ok(std::move(lattice));
}

// One tile of the lattice's own size when it fits in one (every field the game ships does, and
// its searches keep the polygon order they always had), else square tiles. A polygon reference
// of 32 bits keeps 10 for Detour's salt, which leaves 22 for the tile and the polygon in it.
Status NavLattice::ChooseTiles(int tileSide)
{
    // No request gives a limit of 64 for one tile and a side of 32 beyond it; a request of 16 sets
    // both to 16, and 100 sets both to 64.
    const int one = tileSide <= 0 ? kOneTileSide : std::min(tileSide, kOneTileSide);
    const int side = tileSide <= 0 ? kTileSide : one;
    if (m_Width <= one && m_Height <= one)
    {
        m_TileWidth = m_Width;
        m_TileHeight = m_Height;
        m_TilesX = m_TilesZ = 1;
        return Status::Ok();
    }
    // Rounds up, so 70 columns in tiles of 32 need 3. The 64-bit type keeps the sum and the later
    // product from overflowing.
    const long long tilesX = (static_cast<long long>(m_Width) + side - 1) / side;
    const long long tilesZ = (static_cast<long long>(m_Height) + side - 1) / side;
    // A side of 32 has 1024 cells and takes 10 of the 22 bits, leaving 12 for 4096 tiles; a side
    // of 64 takes 12 and leaves room for 1024.
    const long long maxTiles = 1LL << (kRefBits - BitsFor(static_cast<long long>(side) * side));
    if (tilesX * tilesZ > maxTiles)
    {
        return Status::Fail("navigation grid: " + std::to_string(m_Width) + " x " + std::to_string(m_Height) +
                            " cells need " + std::to_string(tilesX * tilesZ) + " navigation tiles of " +
                            std::to_string(side) + " x " + std::to_string(side) + " cells (at most " +
                            std::to_string(maxTiles) + ")");
    }
    m_TileWidth = m_TileHeight = side;
    m_TilesX = static_cast<int>(tilesX);
    m_TilesZ = static_cast<int>(tilesZ);
    return Status::Ok();
}

// Rectangles only add cells: one that the grid marks as not walkable becomes walkable when a
// rectangle covers it. CellOf cannot return -1 here because Lay sized the lattice around the grid
// and all the spans.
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
