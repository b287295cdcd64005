#pragma once

#include "engine/core/Result.h"
#include "engine/nav/NavLattice.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// The second stage of a navigation build: one square polygon per walkable lattice cell, with
/// the neighbour across each of its edges, cut along the lattice's tiles into the polygon meshes
/// Detour's builder takes (per tile: vertices on the lattice in vertex units from the tile's
/// corner, four corners then four neighbours per polygon; an edge whose neighbour lies in the
/// next tile is marked as a portal that way). Polygons are numbered tile by tile, row by row in
/// each; with one tile the numbers are the walkable cells in lattice order. Also the cell ↔
/// polygon index the surface keeps once the meshes are uploaded. Ownership: a plain value.
class NavPolygons
{
public:
    /// Corners of a polygon.
    static constexpr int kCorners = 4;
    /// A polygon edge without a neighbour (and the end of a corner list).
    static constexpr unsigned short kNoNeighbour = 0xffff;
    /// Neighbour data of an edge whose neighbour lies in the next tile across edge j: kPortal | j.
    static constexpr unsigned short kPortal = 0x8000;

    /// The polygon mesh of one tile.
    struct Tile
    {
        int x = 0;                        ///< tile column
        int z = 0;                        ///< tile row
        int firstPoly = 0;                ///< number of its first polygon
        int polyCount = 0;                ///< its polygons, numbered from firstPoly on
        std::vector<unsigned short> verts; ///< x y z per vertex, in vertex units from the tile's corner
        std::vector<unsigned short> polys; ///< per polygon: corner vertices, then the neighbour of each edge
    };

    /// Makes the polygons of `lattice`; fails with a message when no cell is walkable.
    static Result<NavPolygons> Make(const NavLattice& lattice);

    /// Number of polygons.
    int GetPolygonCount() const { return static_cast<int>(m_PolyCell.size()); }
    /// The polygon of lattice cell `cell`, −1 for none.
    std::int32_t PolyOfCell(int cell) const { return m_CellPoly[static_cast<std::size_t>(cell)]; }
    /// The lattice cell of polygon `poly`.
    std::int32_t CellOfPoly(std::size_t poly) const { return m_PolyCell[poly]; }
    /// The tiles holding polygons (tiles without a walkable cell are left out).
    const std::vector<Tile>& GetTiles() const { return m_Tiles; }
    /// Frees the meshes once uploaded; the cell ↔ polygon index stays.
    void DropMesh();

private:
    struct Span; // a tile's cells on the lattice

    void Number(const NavLattice& lattice);
    void MakeTile(const NavLattice& lattice, Tile& tile) const;
    void AddPolygon(const NavLattice& lattice, const Span& span, int cell, Tile& tile,
                    std::vector<std::int32_t>& vertIndex) const;

    std::vector<std::int32_t> m_CellPoly; // lattice cell → polygon, −1 for none
    std::vector<std::int32_t> m_PolyCell; // polygon → lattice cell
    std::vector<Tile> m_Tiles;
};

} // namespace engine
