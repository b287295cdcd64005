#include "engine/nav/NavPolygons.h"

#include <algorithm>

namespace engine
{

struct NavPolygons::Span
{
    int x0, z0, x1, z1; // lattice cells [x0, x1) × [z0, z1)

    Span(const NavLattice& lattice, int tileX, int tileZ)
        : x0(tileX * lattice.GetTileWidth()), z0(tileZ * lattice.GetTileHeight()),
          x1(std::min(x0 + lattice.GetTileWidth(), lattice.GetWidth())),
          z1(std::min(z0 + lattice.GetTileHeight(), lattice.GetHeight()))
    {
    }
    bool Holds(int x, int z) const { return x >= x0 && z >= z0 && x < x1 && z < z1; }
};

Result<NavPolygons> NavPolygons::Make(const NavLattice& lattice)
{
    NavPolygons out;
    out.Number(lattice);
    if (out.m_PolyCell.empty())
    {
        return Result<NavPolygons>::Fail("navigation grid: no walkable cell");
    }
    for (Tile& tile : out.m_Tiles)
    {
        out.MakeTile(lattice, tile);
    }
    return Result<NavPolygons>::Ok(std::move(out));
}

// Numbers the walkable cells tile by tile, row by row in each tile.
void NavPolygons::Number(const NavLattice& lattice)
{
    m_CellPoly.assign(static_cast<std::size_t>(lattice.GetCellCount()), -1);
    for (int tz = 0; tz < lattice.GetTilesZ(); ++tz)
    {
        for (int tx = 0; tx < lattice.GetTilesX(); ++tx)
        {
            const Span span(lattice, tx, tz);
            Tile tile;
            tile.x = tx;
            tile.z = tz;
            tile.firstPoly = static_cast<int>(m_PolyCell.size());
            for (int z = span.z0; z < span.z1; ++z)
            {
                for (int x = span.x0; x < span.x1; ++x)
                {
                    const int cell = z * lattice.GetWidth() + x;
                    if (lattice.IsWalkable(cell))
                    {
                        m_CellPoly[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(m_PolyCell.size());
                        m_PolyCell.push_back(cell);
                    }
                }
            }
            tile.polyCount = static_cast<int>(m_PolyCell.size()) - tile.firstPoly;
            if (tile.polyCount > 0)
            {
                m_Tiles.push_back(std::move(tile));
            }
        }
    }
}

// One quad per walkable cell of the tile on the tile's shared vertices.
void NavPolygons::MakeTile(const NavLattice& lattice, Tile& tile) const
{
    const Span span(lattice, tile.x, tile.z);
    std::vector<std::int32_t> vertIndex(static_cast<std::size_t>(span.x1 - span.x0 + 1) *
                                            static_cast<std::size_t>(span.z1 - span.z0 + 1),
                                        -1);
    tile.polys.reserve(static_cast<std::size_t>(tile.polyCount) * 2 * kCorners);
    for (int p = tile.firstPoly; p < tile.firstPoly + tile.polyCount; ++p)
    {
        AddPolygon(lattice, span, m_PolyCell[static_cast<std::size_t>(p)], tile, vertIndex);
    }
}

void NavPolygons::AddPolygon(const NavLattice& lattice, const Span& span, int cell, Tile& tile,
                             std::vector<std::int32_t>& vertIndex) const
{
    const int width = lattice.GetWidth();
    const int x = cell % width;
    const int z = cell / width;
    // Corners in Recast's order (clockwise seen from above with +X right and +Z up the
    // page): string pulling reads each shared edge's left and right from this order, and
    // the other order is accepted silently but sends straight paths along the lattice.
    const int cx[4] = {x, x, x + 1, x + 1};
    const int cz[4] = {z, z + 1, z + 1, z};
    // The neighbour across edge j (corner j to corner j+1): west, north, east, south, the
    // order of Detour's portal directions.
    const int nx[4] = {x - 1, x, x + 1, x};
    const int nz[4] = {z, z + 1, z, z - 1};
    const int vw = span.x1 - span.x0 + 1;
    for (int j = 0; j < 4; ++j)
    {
        std::int32_t& idx = vertIndex[static_cast<std::size_t>((cz[j] - span.z0) * vw + (cx[j] - span.x0))];
        if (idx < 0)
        {
            idx = static_cast<std::int32_t>(tile.verts.size() / 3);
            tile.verts.push_back(static_cast<unsigned short>((cx[j] - span.x0) * NavLattice::kQuantaPerCell));
            tile.verts.push_back(0);
            tile.verts.push_back(static_cast<unsigned short>((cz[j] - span.z0) * NavLattice::kQuantaPerCell));
        }
        tile.polys.push_back(static_cast<unsigned short>(idx));
    }
    for (int j = 0; j < 4; ++j)
    {
        unsigned short nei = kNoNeighbour;
        if (nx[j] >= 0 && nz[j] >= 0 && nx[j] < width && nz[j] < lattice.GetHeight())
        {
            const std::int32_t p = m_CellPoly[static_cast<std::size_t>(nz[j] * width + nx[j])];
            if (p >= 0)
            {
                nei = span.Holds(nx[j], nz[j]) ? static_cast<unsigned short>(p - tile.firstPoly)
                                               : static_cast<unsigned short>(kPortal | j);
            }
        }
        tile.polys.push_back(nei);
    }
}

void NavPolygons::DropMesh()
{
    for (Tile& tile : m_Tiles)
    {
        std::vector<unsigned short>().swap(tile.verts);
        std::vector<unsigned short>().swap(tile.polys);
    }
}

} // namespace engine
