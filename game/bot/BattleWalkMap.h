#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine
{
class SceneObject;
class World;
} // namespace engine

class BattlegroundManager;
class Ground;

/// A lit bomb: the tiles in its reach that its owner does not own will break.
struct WalkDanger
{
    engine::Vector3 center;                     ///< where it will go off (world)
    float radius = 0.0f;                        ///< how far the blast reaches (world units)
    const engine::SceneObject* owner = nullptr; ///< whose bomb it is (its tiles stay whole)
};

/// Where a character can safely stand in a battle, on a lattice of the battle grid's cells
/// stretched to cover the platforms around it: a cell is walkable over a standing tile or a
/// platform, never over a hole or the void. Costs from one cell to every other come from a
/// search that prefers cells away from holes and dangers, so paths keep off edges a character
/// could slip from. A search settles cells nearest first and only as far as its questions need
/// (a cost, a way to a goal), so the answers are those of a search of the whole lattice at a
/// fraction of the work when the goal is near; a refresh that finds nothing changed lets a
/// search from the same cell keep the last answer. Ownership: a value; keeps plain pointers to
/// the battle's tiles, valid while the battleground it was built for lives (IsBuiltFor); every
/// list is sized when built, so refreshing and searching allocate nothing.
class BattleWalkMap
{
public:
    static constexpr std::int32_t kUnreachable =
        std::numeric_limits<std::int32_t>::max(); ///< cost of a cell out of reach

    /// Lays the lattice over the battle of `world`; false when no battle is loaded.
    bool Build(engine::World& world);
    /// True when built for `battleground`, which is still alive.
    bool IsBuiltFor(const BattlegroundManager* battleground) const;
    /// Marks what stands now, and the cells whose tiles `dangers` would break.
    void Refresh(const std::vector<WalkDanger>& dangers);
    /// Starts the search for the cost of reaching every cell from `from` (which may itself be
    /// unsafe) over the map as refreshed last; the costs are settled as they are asked for.
    void Search(std::int32_t from);

    /// The lattice column under world `x`, or −1 off the lattice.
    std::int32_t ColumnAt(float x) const
    {
        const float fx = (x - m_MinX) / m_CellSize;
        return fx >= 0.0f && fx < static_cast<float>(m_Columns) ? static_cast<std::int32_t>(fx) : -1;
    }
    /// The lattice row under world `z`, or −1 off the lattice.
    std::int32_t RowAt(float z) const
    {
        const float fz = (z - m_MinZ) / m_CellSize;
        return fz >= 0.0f && fz < static_cast<float>(m_Rows) ? static_cast<std::int32_t>(fz) : -1;
    }
    /// The cell of a column and a row (either −1: off the lattice, −1).
    std::int32_t CellAt(std::int32_t column, std::int32_t row) const
    {
        return column >= 0 && row >= 0 ? row * m_Columns + column : -1;
    }
    /// The lattice cell under a world point, or −1 off the lattice.
    std::int32_t CellOf(engine::Vector3 world) const { return CellAt(ColumnAt(world.x), RowAt(world.z)); }
    /// The centre of the cell of a column and a row on the ground plane (world).
    engine::Vector3 CenterAt(std::int32_t column, std::int32_t row) const
    {
        return {m_MinX + (static_cast<float>(column) + 0.5f) * m_CellSize, 0.0f,
                m_MinZ + (static_cast<float>(row) + 0.5f) * m_CellSize};
    }
    /// The centre of a cell on the ground plane (world).
    engine::Vector3 CenterOf(std::int32_t cell) const { return CenterAt(cell % m_Columns, cell / m_Columns); }
    /// The cell `dx` columns and `dz` rows from `cell`, or −1 off the lattice.
    std::int32_t Offset(std::int32_t cell, std::int32_t dx, std::int32_t dz) const
    {
        const std::int32_t x = cell % m_Columns + dx;
        const std::int32_t z = cell / m_Columns + dz;
        return x >= 0 && z >= 0 && x < m_Columns && z < m_Rows ? z * m_Columns + x : -1;
    }
    /// Number of lattice columns (cells along x).
    std::int32_t Columns() const { return m_Columns; }
    /// Number of lattice rows (cells along z).
    std::int32_t Rows() const { return m_Rows; }
    /// Number of lattice cells.
    std::int32_t CellCount() const { return static_cast<std::int32_t>(m_Walkable.size()); }
    /// Edge of a lattice cell (world units).
    float CellSize() const { return m_CellSize; }
    /// True when a character can stand on `cell` now.
    bool IsWalkable(std::int32_t cell) const
    {
        return cell >= 0 && m_Walkable[static_cast<std::size_t>(cell)] != 0;
    }
    /// True when `cell` is walkable and out of every danger.
    bool IsSafe(std::int32_t cell) const
    {
        return IsWalkable(cell) && m_Danger[static_cast<std::size_t>(cell)] == 0;
    }
    /// The tile laid on `cell`, or null (a platform, a hole in the layout, the void).
    Ground* TileAt(std::int32_t cell) const
    {
        return cell >= 0 ? m_Tiles[static_cast<std::size_t>(cell)] : nullptr;
    }
    /// Every tile of the battle, in lattice order.
    const std::vector<Ground*>& Tiles() const { return m_TileList; }
    /// The cost of reaching `cell` in the last search, or kUnreachable (settles the search up to
    /// that cell; an unreachable one settles all of it).
    std::int32_t Cost(std::int32_t cell) const { return CostBelow(cell, kUnreachable); }
    /// The cost of reaching `cell` in the last search when it is below `bound`, else kUnreachable:
    /// settles no further than `bound` (the cheapest of several cells at the cost of the nearest).
    std::int32_t CostBelow(std::int32_t cell, std::int32_t bound) const;
    /// The cell to steer for on the way to `goal` (the furthest of the next few path cells that
    /// a straight walk reaches over walkable cells); `goal` itself when it is that close, −1
    /// when out of reach. From a safe cell it stops short of the first unsafe one on the path
    /// (the start itself when that is the next step: wait there).
    std::int32_t NextWaypoint(std::int32_t goal) const;

private:
    void SizeLattice(float gridMinX, float gridMinZ, float maxX, float maxZ, float minX, float minZ);
    void PlaceTiles(BattlegroundManager& battleground);
    bool StraightWalk(std::int32_t from, std::int32_t to, bool safeOnly) const;
    void MarkEdges(std::int32_t cell);
    void MarkDanger(const WalkDanger& danger);
    void SetDanger(std::int32_t cell, bool danger);
    void SettleNextCost() const;

    engine::Handle<BattlegroundManager> m_Battleground;
    float m_CellSize = 1.0f;
    float m_MinX = 0.0f;
    float m_MinZ = 0.0f;
    std::int32_t m_Columns = 0;
    std::int32_t m_Rows = 0;
    std::vector<Ground*> m_Tiles;          // per cell
    std::vector<Ground*> m_TileList;       // every tile
    std::vector<std::int32_t> m_TileCells; // the cells whose footing is a tile's (no platform)
    std::vector<std::uint8_t> m_Platform;  // per cell: over a platform
    std::vector<std::uint8_t> m_Walkable;  // per cell, as refreshed
    std::vector<std::uint8_t> m_Danger;    // per cell, as refreshed
    std::vector<std::uint8_t> m_Edge;      // per cell: beside a hole or the void, as refreshed
    std::vector<std::uint8_t> m_Moves;     // per cell: the steps out of it onto walkable cells (bits)
    std::vector<std::uint8_t> m_EnterCost; // per cell: what entering it costs over a plain step
    std::vector<std::int32_t> m_Refooted;  // cells whose footing changed in this refresh
    bool m_Unrefreshed = true;             // no refresh since the lattice was laid
    std::int32_t m_StepOffset[8] = {};     // index offset of each step (bit) out of a cell
    // The search's state is settled lazily by the const questions (Cost, NextWaypoint), hence
    // mutable: each answer is what the whole search would give.
    mutable std::vector<std::int32_t> m_Cost;     // per cell, from the last search
    mutable std::vector<std::int32_t> m_Previous; // per cell, from the last search
    // The search's queue: cells wait in a ring of buckets by cost, each bucket a list linked
    // through the cells (every step costs at most the ring's size less one).
    static constexpr std::int32_t kRing = 128;
    void Enqueue(std::int32_t cell, std::int32_t cost) const;
    void Dequeue(std::int32_t cell, std::int32_t cost) const;
    mutable std::vector<std::int32_t> m_QueueNext; // per cell
    mutable std::vector<std::int32_t> m_QueuePrev; // per cell
    mutable std::int32_t m_Bucket[kRing] = {};     // first cell of each bucket, -1 when empty
    mutable std::int32_t m_Settled = 0;            // the cost whose cells leave the queue next
    mutable std::int32_t m_Waiting = 0;            // cells in the queue
    std::int32_t m_From = -1;
    std::vector<std::int32_t> m_Marked;         // cells in danger, as refreshed
    std::vector<std::int32_t> m_PreviousMarked; // the same, one refresh before
    bool m_Changed = true;                      // footing or dangers changed since the last search
};
