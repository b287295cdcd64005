#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

/// One collider as the index stores it, copied into every cell it reaches so that a query can
/// test candidates without leaving the cell it reads.
struct IndexEntry
{
    std::uint32_t slot = 0;     ///< the owner's slot number
    std::uint32_t order = 0;    ///< the owner's ordering key (creation order)
    Bounds bounds;              ///< world bounds
    std::uint32_t tag = 0;      ///< the owner's filter bits
    bool spread = false;        ///< set by the index: the entry reaches more than one cell
    const void* user = nullptr; ///< the owner's object
};

/// A uniform grid over the ground plane (X and Z) that lists, per cell, the colliders whose
/// bounds reach into it (a cell's first entry stored inline, so the usual one-tile cell needs no
/// further memory); colliders spanning very many cells sit in a short side list instead. Queries
/// visit only the cells under their box, so their cost depends on the queried area, not on how
/// many colliders the scene holds. The grid grows to cover what is placed, up to 512 × 512
/// cells; anything beyond joins the side list. Every entry knows where each of its copies
/// sits, so removing or updating one costs the same in a crowded cell as in an empty one (one
/// step per cell it covers). Ownership: owned by the PhysicsWorld; stores copies of the
/// owners' data, never owns them.
class ColliderIndex
{
public:
    /// A grid with square cells of `cellSize` world units.
    explicit ColliderIndex(float cellSize = 1.0f);

    /// Edge length of a cell in world units.
    float GetCellSize() const { return m_CellSize; }
    /// Changes the cell size; only allowed while the index is empty.
    void SetCellSize(float cellSize);
    /// Makes room for slots below `slots` and lays the grid over `area` as well as what it holds
    /// (without the slack a growth adds), so entries inside it never re-lay the grid.
    void Reserve(std::size_t slots, const Bounds& area);
    /// Adds an entry (its `slot` must not be present).
    void Insert(const IndexEntry& entry);
    /// Replaces the bounds and tag of the entry in `slot`.
    void Update(std::uint32_t slot, const Bounds& b, std::uint32_t tag);
    /// Removes `slot`.
    void Remove(std::uint32_t slot);
    /// Number of entries.
    std::size_t Count() const { return m_Count; }
    /// A number that changes whenever an entry is inserted, updated or removed.
    std::uint64_t GetVersion() const { return m_Version; }
    /// Number of entries in the side list (too large or too far for the grid).
    std::size_t SideListCount() const { return m_Oversize.size(); }

    /// Calls `visit(entry)` once for every entry whose cells meet the box `b` (a candidate set:
    /// callers make the exact test).
    template <typename Fn>
    void Query(const Bounds& b, Fn&& visit)
    {
        const std::uint32_t stamp = NextStamp();
        for (const IndexEntry& e : m_Oversize)
        {
            visit(e);
        }
        if (m_Width == 0)
        {
            return;
        }
        int x0;
        int z0;
        int x1;
        int z1;
        QueryRange(b, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
        {
            for (int x = x0; x <= x1; ++x)
            {
                VisitCell(m_Cells[CellIndex(x, z)], stamp, visit);
            }
        }
    }

    /// Walks the cells under the ray's ground-plane trace in order of distance, calling
    /// `visit(entry)` once per entry; `visit` returns the distance beyond which the walk may
    /// stop (the best hit so far, or `maxDistance`). Side-list entries come first.
    template <typename Fn>
    void QueryRay(const Ray& ray, float maxDistance, Fn&& visit)
    {
        const std::uint32_t stamp = NextStamp();
        float limit = maxDistance;
        for (const IndexEntry& e : m_Oversize)
        {
            limit = visit(e);
        }
        if (m_Width == 0)
        {
            return;
        }
        WalkRay(ray, maxDistance,
                [&](int x, int z, float tEnter)
                {
                    if (tEnter > limit)
                    {
                        return false;
                    }
                    VisitCell(m_Cells[CellIndex(x, z)], stamp,
                              [&](const IndexEntry& e) { limit = visit(e); });
                    return true;
                });
    }

private:
    // A cell keeps its first entry in place and the rest in a chain of blocks taken from one
    // shared free list, so entries moving across the field reuse blocks that others gave back
    // instead of each cell growing a vector of its own the first time it gets crowded.
    static constexpr std::uint32_t kNoBlock = 0xffffffffu;
    static constexpr std::uint32_t kBlockEntries = 6;
    struct OverflowBlock
    {
        IndexEntry entries[kBlockEntries];
        std::uint32_t next = kNoBlock;
        std::uint32_t prev = kNoBlock;
    };
    struct Cell
    {
        IndexEntry first;
        std::uint32_t count = 0;
        std::uint32_t head = kNoBlock; // the chain of entries 1 … count - 1
        std::uint32_t tail = kNoBlock; // its last block, where entries come and go
    };
    // Where a copy sits within its cell: the cell's inline first entry, or entry
    // `loc % kBlockEntries` of block `loc / kBlockEntries`.
    static constexpr std::uint32_t kFirstLoc = 0xfffffffeu;
    struct Placement
    {
        int x0 = 0;
        int z0 = 0;
        int x1 = -1;
        int z1 = -1;
        std::uint32_t stamp = 0;
        std::uint32_t sideIndex = 0; // position in the side list while oversize
        bool present = false;
        bool oversize = false;
        // One location per covered cell, row by row; the capacity is kept when the entry moves
        // or leaves, so an entry that comes back (a pooled body) needs no new memory.
        std::vector<std::uint32_t> locs;
    };

    static constexpr int kOversizeCells = 256;
    static constexpr std::size_t kMoverCells = 16; // room kept by an entry that outgrew its first cells
    static constexpr long long kMaxGridCells = 512LL * 512LL;
    // A grid holding no more entries than this, and no more than the side list, is laid anew
    // around an entry it cannot reach, so that a stray first object cannot keep the whole
    // field out of the grid.
    static constexpr std::size_t kReanchorEntries = 16;
    static constexpr int kFarCell = 1 << 29; // cell coordinates are clamped to ±this

    // Entries reaching several cells are met several times: a stamp per slot lets each through
    // once. An entry in one cell needs no stamp, and its copy says so: a query over a tile field
    // then reads no tile's placement.
    template <typename Fn>
    void VisitCell(Cell& cell, std::uint32_t stamp, Fn&& visit)
    {
        ForEachEntry(cell,
                     [&](IndexEntry& e)
                     {
                         if (e.spread)
                         {
                             Placement& p = m_Placements[e.slot];
                             if (p.stamp == stamp)
                             {
                                 return true;
                             }
                             p.stamp = stamp;
                         }
                         visit(static_cast<const IndexEntry&>(e));
                         return true;
                     });
    }

    // Calls `fn(entry)` on the cell's entries in order, its first one then along its chain of
    // blocks, until `fn` returns false; returns false when it was stopped.
    template <typename Fn>
    bool ForEachEntry(Cell& cell, Fn&& fn)
    {
        std::uint32_t block = cell.head;
        for (std::uint32_t i = 0; i < cell.count; ++i)
        {
            const std::uint32_t j = i - 1;
            if (i > 1 && j % kBlockEntries == 0)
            {
                block = m_Blocks[block].next;
            }
            if (!fn(i == 0 ? cell.first : m_Blocks[block].entries[j % kBlockEntries]))
            {
                return false;
            }
        }
        return true;
    }

    std::uint32_t NextStamp();
    int ToCell(float v, bool ceiling) const;
    void CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    void QueryRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    std::size_t CellIndex(int x, int z) const
    {
        return static_cast<std::size_t>(z - m_MinZ) * static_cast<std::size_t>(m_Width) +
               static_cast<std::size_t>(x - m_MinX);
    }
    void Place(const IndexEntry& entry);
    void Unplace(std::uint32_t slot);
    IndexEntry& At(Cell& cell, std::uint32_t loc)
    {
        return loc == kFirstLoc ? cell.first : m_Blocks[loc / kBlockEntries].entries[loc % kBlockEntries];
    }
    std::uint32_t& LocOf(std::uint32_t slot, int x, int z);
    std::uint32_t LastLoc(const Cell& cell) const;
    std::uint32_t PushEntry(Cell& cell, const IndexEntry& entry);
    void PopEntry(Cell& cell);
    void ClearCells();
    bool Grow(int x0, int z0, int x1, int z1, bool slack = true);
    void AddToSideList(const IndexEntry& entry);
    void Reanchor(const IndexEntry& entry);

    // Visits the grid cells crossed by the ray's X/Z trace (Amanatides and Woo); `cell` returns
    // false to stop.
    template <typename Fn>
    void WalkRay(const Ray& ray, float maxDistance, Fn&& cell) const;

    std::vector<Placement> m_Placements;
    std::vector<Cell> m_Cells;
    std::vector<OverflowBlock> m_Blocks;
    std::uint32_t m_FreeBlock = kNoBlock; // chained through OverflowBlock::next
    std::vector<IndexEntry> m_Oversize;
    std::size_t m_Count = 0;
    float m_CellSize;
    float m_InverseCellSize;
    int m_MinX = 0;
    int m_MinZ = 0;
    int m_Width = 0;
    int m_Depth = 0;
    std::uint32_t m_Stamp = 0;
    std::uint64_t m_Version = 0;
    bool m_Reanchoring = false;
};

template <typename Fn>
void ColliderIndex::WalkRay(const Ray& ray, float maxDistance, Fn&& cell) const
{
    const float cs = m_CellSize;
    const float dx = ray.direction.x;
    const float dz = ray.direction.z;
    // Clip the trace to the grid's rectangle.
    float t0 = 0.0f;
    float t1 = maxDistance;
    const float o[2] = {ray.origin.x, ray.origin.z};
    const float d[2] = {dx, dz};
    const float lo[2] = {static_cast<float>(m_MinX) * cs, static_cast<float>(m_MinZ) * cs};
    const float hi[2] = {static_cast<float>(m_MinX + m_Width) * cs,
                         static_cast<float>(m_MinZ + m_Depth) * cs};
    for (int i = 0; i < 2; ++i)
    {
        if (std::fabs(d[i]) < 1e-12f)
        {
            if (o[i] < lo[i] || o[i] >= hi[i])
            {
                return;
            }
            continue;
        }
        float a = (lo[i] - o[i]) / d[i];
        float b = (hi[i] - o[i]) / d[i];
        if (a > b)
        {
            const float tmp = a;
            a = b;
            b = tmp;
        }
        t0 = a > t0 ? a : t0;
        t1 = b < t1 ? b : t1;
        if (t0 > t1)
        {
            return;
        }
    }
    int x = ToCell(ray.origin.x + dx * t0, false);
    int z = ToCell(ray.origin.z + dz * t0, false);
    x = x < m_MinX ? m_MinX : (x >= m_MinX + m_Width ? m_MinX + m_Width - 1 : x);
    z = z < m_MinZ ? m_MinZ : (z >= m_MinZ + m_Depth ? m_MinZ + m_Depth - 1 : z);
    const int stepX = dx > 0.0f ? 1 : -1;
    const int stepZ = dz > 0.0f ? 1 : -1;
    constexpr float kInf = 3.0e38f;
    const float tDeltaX = std::fabs(dx) > 1e-12f ? cs / std::fabs(dx) : kInf;
    const float tDeltaZ = std::fabs(dz) > 1e-12f ? cs / std::fabs(dz) : kInf;
    float tMaxX = std::fabs(dx) > 1e-12f
                      ? ((static_cast<float>(x + (stepX > 0 ? 1 : 0)) * cs) - ray.origin.x) / dx
                      : kInf;
    float tMaxZ = std::fabs(dz) > 1e-12f
                      ? ((static_cast<float>(z + (stepZ > 0 ? 1 : 0)) * cs) - ray.origin.z) / dz
                      : kInf;
    float tEnter = t0;
    while (true)
    {
        // An entry first met in this cell reaches no earlier cell, so its hit lies at tEnter or
        // beyond (entries are filed by their bounds, a hair wider than the cell they start in).
        if (!cell(x, z, tEnter - 1e-4f))
        {
            return;
        }
        if (tMaxX < tMaxZ)
        {
            tEnter = tMaxX;
            tMaxX += tDeltaX;
            x += stepX;
        }
        else
        {
            tEnter = tMaxZ;
            tMaxZ += tDeltaZ;
            z += stepZ;
        }
        if (tEnter > t1 || x < m_MinX || z < m_MinZ || x >= m_MinX + m_Width || z >= m_MinZ + m_Depth)
        {
            return;
        }
    }
}

} // namespace engine
