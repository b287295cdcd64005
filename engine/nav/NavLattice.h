#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavGridBuilder.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// The first stage of a navigation build: the square-cell lattice that covers a layout's grid
/// and every walkable rectangle snapped to whole cells, which of its cells are walkable, and
/// how it is cut into navigation tiles (one when it fits in one).
/// Lattice coordinates (x, z) start at 0 in the lowest corner; layout columns and rows are
/// offset by (GetMinColumn(), GetMinRow()), which are ≤ 0 when a rectangle reaches past the
/// grid's low sides. Ownership: a plain value.
class NavLattice
{
public:
    /// Vertex units along a cell's edge (Detour's quantised vertex coordinates).
    static constexpr int kQuantaPerCell = 4;
    /// Most cells along either side of a lattice kept in one navigation tile, and of any tile.
    /// Detour numbers a tile's vertices and their coordinates in 16 bits, and its polygons'
    /// neighbours in 15 (the top bit marks an edge to the next tile).
    static constexpr int kOneTileSide = 64;
    /// Cells along the side of the tiles a larger lattice is cut into: linking a tile to its
    /// neighbours costs the cube of its side, a search crossing a border a little more too.
    static constexpr int kTileSide = 32;
    /// Bits of a polygon reference for its tile and its index in the tile.
    static constexpr int kRefBits = 22;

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
    /// Cells along a tile's X side (the last tile in a row may have fewer).
    int GetTileWidth() const { return m_TileWidth; }
    /// Cells along a tile's Z side (the last tile in a column may have fewer).
    int GetTileHeight() const { return m_TileHeight; }
    /// Number of tiles along X.
    int GetTilesX() const { return m_TilesX; }
    /// Number of tiles along Z.
    int GetTilesZ() const { return m_TilesZ; }
    /// Number of tiles.
    int GetTileCount() const { return m_TilesX * m_TilesZ; }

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

    Status ChooseTiles(int tileSide);
    void MarkWalkable(const NavGridBuilder& layout, const std::vector<CellSpan>& spans);

    std::vector<std::uint8_t> m_Walk; // lattice cell → 1 when walkable
    Vector3 m_Origin;
    float m_CellSize = 1.0f;
    int m_MinColumn = 0;
    int m_MinRow = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_TileWidth = 0;
    int m_TileHeight = 0;
    int m_TilesX = 0;
    int m_TilesZ = 0;
};

static_assert((NavLattice::kOneTileSide + 1) * (NavLattice::kOneTileSide + 1) < 0xffff &&
                  NavLattice::kOneTileSide * NavLattice::kOneTileSide < 0x7fff &&
                  NavLattice::kOneTileSide * NavLattice::kQuantaPerCell < 0xffff &&
                  NavLattice::kTileSide <= NavLattice::kOneTileSide,
              "a tile's vertices, polygons and vertex coordinates must fit Detour's numbers");

} // namespace engine
