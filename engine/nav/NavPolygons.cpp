#include "engine/nav/NavPolygons.h"

#include <string>

namespace engine
{

Result<NavPolygons> NavPolygons::Make(const NavLattice& lattice)
{
    NavPolygons out;
    out.m_CellPoly.assign(static_cast<std::size_t>(lattice.GetCellCount()), -1);
    for (int i = 0; i < lattice.GetCellCount(); ++i)
    {
        if (lattice.IsWalkable(i))
        {
            out.m_CellPoly[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(out.m_PolyCell.size());
            out.m_PolyCell.push_back(i);
        }
    }
    if (out.m_PolyCell.empty())
    {
        return Result<NavPolygons>::Fail("navigation grid: no walkable cell");
    }
    // One quad per walkable cell on shared lattice vertices.
    std::vector<std::int32_t> vertIndex(
        static_cast<std::size_t>(lattice.GetWidth() + 1) * static_cast<std::size_t>(lattice.GetHeight() + 1), -1);
    out.m_Polys.reserve(out.m_PolyCell.size() * 2 * kCorners);
    for (const std::int32_t cell : out.m_PolyCell)
    {
        out.AddPolygon(lattice, cell, vertIndex);
    }
    if (out.m_Verts.size() / 3 >= 0xffff || out.m_PolyCell.size() >= 0xffff)
    {
        return Result<NavPolygons>::Fail(
            "navigation grid: " + std::to_string(out.m_PolyCell.size()) +
            " walkable cells exceed one navigation tile (at most 65534 polygons and vertices)");
    }
    return Result<NavPolygons>::Ok(std::move(out));
}

void NavPolygons::AddPolygon(const NavLattice& lattice, int cell, std::vector<std::int32_t>& vertIndex)
{
    const int width = lattice.GetWidth();
    const int x = cell % width;
    const int z = cell / width;
    // Corners in Recast's order (clockwise seen from above with +X right and +Z up the
    // page): string pulling reads each shared edge's left and right from this order, and
    // the other order is accepted silently but sends straight paths along the lattice.
    const int cx[4] = {x, x, x + 1, x + 1};
    const int cz[4] = {z, z + 1, z + 1, z};
    // The neighbour across edge j (corner j to corner j+1): west, north, east, south.
    const int nx[4] = {x - 1, x, x + 1, x};
    const int nz[4] = {z, z + 1, z, z - 1};
    for (int j = 0; j < 4; ++j)
    {
        m_Polys.push_back(Vertex(lattice, cx[j], cz[j], vertIndex));
    }
    for (int j = 0; j < 4; ++j)
    {
        unsigned short nei = kNoNeighbour;
        if (nx[j] >= 0 && nz[j] >= 0 && nx[j] < width && nz[j] < lattice.GetHeight())
        {
            const std::int32_t p = m_CellPoly[static_cast<std::size_t>(nz[j] * width + nx[j])];
            if (p >= 0)
            {
                nei = static_cast<unsigned short>(p);
            }
        }
        m_Polys.push_back(nei);
    }
}

unsigned short NavPolygons::Vertex(const NavLattice& lattice, int x, int z, std::vector<std::int32_t>& vertIndex)
{
    std::int32_t& idx = vertIndex[static_cast<std::size_t>(z * (lattice.GetWidth() + 1) + x)];
    if (idx < 0)
    {
        idx = static_cast<std::int32_t>(m_Verts.size() / 3);
        m_Verts.push_back(static_cast<unsigned short>(x * kQuantaPerCell));
        m_Verts.push_back(0);
        m_Verts.push_back(static_cast<unsigned short>(z * kQuantaPerCell));
    }
    return static_cast<unsigned short>(idx);
}

void NavPolygons::DropMesh()
{
    std::vector<unsigned short>().swap(m_Verts);
    std::vector<unsigned short>().swap(m_Polys);
}

} // namespace engine
