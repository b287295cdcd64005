#pragma once

#include "engine/core/Result.h"
#include "engine/nav/NavLattice.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// The second stage of a navigation build: one square polygon per walkable lattice cell, with
/// the neighbour across each of its edges, as the polygon mesh Detour's builder takes (vertices
/// on the lattice in vertex units, four corners then four neighbours per polygon). Also the
/// cell ↔ polygon index the surface keeps once the mesh is uploaded. Ownership: a plain value.
class NavPolygons
{
public:
    /// Vertex units along a cell's edge.
    static constexpr int kQuantaPerCell = 4;
    /// Corners of a polygon.
    static constexpr int kCorners = 4;
    /// A polygon edge without a neighbour (and the end of a corner list).
    static constexpr unsigned short kNoNeighbour = 0xffff;

    /// Makes the polygons of `lattice`; fails with a message when no cell is walkable or the
    /// polygons or vertices exceed Detour's 16-bit indices.
    static Result<NavPolygons> Make(const NavLattice& lattice);

    /// Number of polygons.
    int GetPolygonCount() const { return static_cast<int>(m_PolyCell.size()); }
    /// The polygon of lattice cell `cell`, −1 for none.
    std::int32_t PolyOfCell(int cell) const { return m_CellPoly[static_cast<std::size_t>(cell)]; }
    /// The lattice cell of polygon `poly`.
    std::int32_t CellOfPoly(std::size_t poly) const { return m_PolyCell[poly]; }

    /// Number of mesh vertices.
    int GetVertexCount() const { return static_cast<int>(m_Verts.size() / 3); }
    /// Vertex positions, x y z in vertex units from the lattice origin.
    const std::vector<unsigned short>& GetVertices() const { return m_Verts; }
    /// Per polygon: its corner vertices, then its neighbour polygon across each edge.
    const std::vector<unsigned short>& GetPolys() const { return m_Polys; }
    /// Frees the mesh once uploaded; the cell ↔ polygon index stays.
    void DropMesh();

private:
    void AddPolygon(const NavLattice& lattice, int cell, std::vector<std::int32_t>& vertIndex);
    unsigned short Vertex(const NavLattice& lattice, int x, int z, std::vector<std::int32_t>& vertIndex);

    std::vector<std::int32_t> m_CellPoly; // lattice cell → polygon, −1 for none
    std::vector<std::int32_t> m_PolyCell; // polygon → lattice cell
    std::vector<unsigned short> m_Verts;
    std::vector<unsigned short> m_Polys;
};

} // namespace engine
