#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{
// Bounds that end exactly on a cell line are filed in the cell before it; queries widen their
// box by this much so that exact touching is still found.
constexpr float kQuerySlack = 1e-4f;
} // namespace

ColliderIndex::ColliderIndex(float cellSize)
    : m_CellSize(cellSize > 0.0f ? cellSize : 1.0f), m_InverseCellSize(1.0f / m_CellSize)
{
}

void ColliderIndex::SetCellSize(float cellSize)
{
    assert(m_Count == 0 && "the cell size can only change while the index is empty");
    if (m_Count == 0 && cellSize > 0.0f)
    {
        m_CellSize = cellSize;
        m_InverseCellSize = 1.0f / cellSize;
        ClearCells();
        m_Width = 0;
        m_Depth = 0;
    }
}

std::uint32_t ColliderIndex::NextStamp()
{
    if (++m_Stamp == 0)
    {
        for (Placement& p : m_Placements)
        {
            p.stamp = 0;
        }
        m_Stamp = 1;
    }
    return m_Stamp;
}

int ColliderIndex::ToCell(float v, bool ceiling) const
{
    // A body flung toward the end of the float range (or a NaN from a broken computation) must
    // not overflow the conversion; cells that far out never fit the grid anyway.
    // A multiply where a division would do: the rounding may differ in the last bit, but the
    // same monotonic mapping files every entry and bounds every query, so none is missed.
    const float cell = v * m_InverseCellSize;
    constexpr float kFar = static_cast<float>(kFarCell);
    if (!(cell > -kFar))
    {
        return std::isnan(cell) ? 0 : -kFarCell;
    }
    if (!(cell < kFar))
    {
        return kFarCell;
    }
    // Floor or ceiling by truncation: every query and update comes here four times, and
    // std::floor is a library call on the baseline instruction set.
    const int truncated = static_cast<int>(cell);
    const float back = static_cast<float>(truncated);
    if (ceiling)
    {
        return back < cell ? truncated + 1 : truncated;
    }
    return back > cell ? truncated - 1 : truncated;
}

void ColliderIndex::CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const
{
    x0 = ToCell(b.min.x, false);
    z0 = ToCell(b.min.z, false);
    x1 = std::max(x0, ToCell(b.max.x, true) - 1);
    z1 = std::max(z0, ToCell(b.max.z, true) - 1);
}

void ColliderIndex::QueryRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const
{
    x0 = std::max(m_MinX, ToCell(b.min.x - kQuerySlack, false));
    z0 = std::max(m_MinZ, ToCell(b.min.z - kQuerySlack, false));
    x1 = std::min(m_MinX + m_Width - 1, ToCell(b.max.x + kQuerySlack, false));
    z1 = std::min(m_MinZ + m_Depth - 1, ToCell(b.max.z + kQuerySlack, false));
}

void ColliderIndex::Reserve(std::size_t slots, const Bounds& area)
{
    m_Placements.reserve(slots);
    int x0;
    int z0;
    int x1;
    int z1;
    CellRange(area, x0, z0, x1, z1);
    if (x0 <= x1 && z0 <= z1)
    {
        Grow(x0, z0, x1, z1, false); // past the grid's limit it stays as it is
    }
}

void ColliderIndex::Insert(const IndexEntry& entry)
{
    ++m_Version;
    if (entry.slot >= m_Placements.size())
    {
        m_Placements.resize(entry.slot + 1);
    }
    Placement& p = m_Placements[entry.slot];
    assert(!p.present);
    CellRange(entry.bounds, p.x0, p.z0, p.x1, p.z1);
    p.present = true;
    ++m_Count;
    Place(entry);
}

std::uint32_t& ColliderIndex::LocOf(std::uint32_t slot, int x, int z)
{
    Placement& p = m_Placements[slot];
    const auto width = static_cast<std::size_t>(p.x1 - p.x0 + 1);
    return p.locs[static_cast<std::size_t>(z - p.z0) * width + static_cast<std::size_t>(x - p.x0)];
}

std::uint32_t ColliderIndex::LastLoc(const Cell& cell) const
{
    assert(cell.count > 0);
    if (cell.count == 1)
    {
        return kFirstLoc;
    }
    return cell.tail * kBlockEntries + (cell.count - 2) % kBlockEntries;
}

std::uint32_t ColliderIndex::PushEntry(Cell& cell, const IndexEntry& entry)
{
    if (cell.count == 0)
    {
        cell.first = entry;
        cell.count = 1;
        return kFirstLoc;
    }
    if ((cell.count - 1) % kBlockEntries == 0)
    {
        std::uint32_t fresh = m_FreeBlock;
        if (fresh != kNoBlock)
        {
            m_FreeBlock = m_Blocks[fresh].next;
        }
        else
        {
            fresh = static_cast<std::uint32_t>(m_Blocks.size());
            m_Blocks.emplace_back();
        }
        m_Blocks[fresh].next = kNoBlock;
        m_Blocks[fresh].prev = cell.tail;
        (cell.tail == kNoBlock ? cell.head : m_Blocks[cell.tail].next) = fresh;
        cell.tail = fresh;
    }
    ++cell.count;
    const std::uint32_t loc = LastLoc(cell);
    At(cell, loc) = entry;
    return loc;
}

void ColliderIndex::PopEntry(Cell& cell)
{
    assert(cell.count > 0);
    --cell.count;
    const std::uint32_t gone = cell.count; // the index of the removed last entry
    if (gone == 0 || (gone - 1) % kBlockEntries != 0)
    {
        return;
    }
    // The last block is empty now: it goes back to the free list.
    const std::uint32_t freed = cell.tail;
    cell.tail = m_Blocks[freed].prev;
    (cell.tail == kNoBlock ? cell.head : m_Blocks[cell.tail].next) = kNoBlock;
    m_Blocks[freed].next = m_FreeBlock;
    m_FreeBlock = freed;
}

void ColliderIndex::ClearCells()
{
    m_Cells.clear();
    m_Blocks.clear();
    m_FreeBlock = kNoBlock;
    m_Width = 0;
    m_Depth = 0;
}

void ColliderIndex::Update(std::uint32_t slot, const Bounds& b, std::uint32_t tag)
{
    ++m_Version;
    Placement& p = m_Placements[slot];
    assert(p.present);
    int x0;
    int z0;
    int x1;
    int z1;
    CellRange(b, x0, z0, x1, z1);
    if (!p.oversize && x0 == p.x0 && z0 == p.z0 && x1 == p.x1 && z1 == p.z1)
    {
        for (int z = z0; z <= z1; ++z)
        {
            for (int x = x0; x <= x1; ++x)
            {
                IndexEntry& e = At(m_Cells[CellIndex(x, z)], LocOf(slot, x, z));
                assert(e.slot == slot);
                e.bounds = b;
                e.tag = tag;
            }
        }
        return;
    }
    IndexEntry entry =
        p.oversize ? m_Oversize[p.sideIndex] : At(m_Cells[CellIndex(p.x0, p.z0)], p.locs.front());
    assert(entry.slot == slot);
    Unplace(slot);
    entry.bounds = b;
    entry.tag = tag;
    p.x0 = x0;
    p.z0 = z0;
    p.x1 = x1;
    p.z1 = z1;
    Place(entry);
}

void ColliderIndex::Remove(std::uint32_t slot)
{
    ++m_Version;
    Placement& p = m_Placements[slot];
    if (!p.present)
    {
        return;
    }
    Unplace(slot);
    p.present = false;
    --m_Count;
}

void ColliderIndex::Place(const IndexEntry& entry)
{
    Placement& p = m_Placements[entry.slot];
    const long long cells = static_cast<long long>(p.x1 - p.x0 + 1) * static_cast<long long>(p.z1 - p.z0 + 1);
    p.oversize = cells > kOversizeCells;
    if (!p.oversize && (m_Width == 0 || p.x0 < m_MinX || p.z0 < m_MinZ || p.x1 >= m_MinX + m_Width ||
                        p.z1 >= m_MinZ + m_Depth))
    {
        // Something far from everything else (a body that fell off the field and keeps going)
        // joins the side list rather than stretching the grid without end; unless the grid
        // holds only a few entries, which then make way for the new one.
        p.oversize = !Grow(p.x0, p.z0, p.x1, p.z1);
        const std::size_t inGrid = m_Count - 1 - m_Oversize.size();
        if (p.oversize && !m_Reanchoring && inGrid <= kReanchorEntries && m_Oversize.size() >= inGrid)
        {
            Reanchor(entry);
            return;
        }
    }
    if (p.oversize)
    {
        AddToSideList(entry);
        return;
    }
    // The first placement takes what it covers, so a field of still tiles keeps no spare
    // room; an entry that later outgrows it is a mover (a tumbling body) and gets room for a
    // 4 × 4 footprint at once, instead of growing step by step in the middle of a match.
    const auto needed = static_cast<std::size_t>(cells);
    if (p.locs.capacity() < needed)
    {
        p.locs.reserve(p.locs.capacity() == 0 ? needed : std::max<std::size_t>(needed, kMoverCells));
    }
    p.locs.clear();
    IndexEntry placed = entry;
    placed.spread = cells > 1;
    for (int z = p.z0; z <= p.z1; ++z)
    {
        for (int x = p.x0; x <= p.x1; ++x)
        {
            p.locs.push_back(PushEntry(m_Cells[CellIndex(x, z)], placed));
        }
    }
}

void ColliderIndex::Unplace(std::uint32_t slot)
{
    const Placement& p = m_Placements[slot];
    if (p.oversize)
    {
        const std::uint32_t at = p.sideIndex;
        m_Oversize[at] = m_Oversize.back();
        m_Placements[m_Oversize[at].slot].sideIndex = at;
        m_Oversize.pop_back();
        return;
    }
    // Each copy's hole is filled with its cell's last entry, whose record then points there.
    for (int z = p.z0; z <= p.z1; ++z)
    {
        for (int x = p.x0; x <= p.x1; ++x)
        {
            Cell& cell = m_Cells[CellIndex(x, z)];
            const std::uint32_t hole = LocOf(slot, x, z);
            const std::uint32_t last = LastLoc(cell);
            assert(At(cell, hole).slot == slot);
            if (hole != last)
            {
                IndexEntry& moved = At(cell, hole);
                moved = At(cell, last);
                LocOf(moved.slot, x, z) = hole;
            }
            PopEntry(cell);
        }
    }
}

void ColliderIndex::AddToSideList(const IndexEntry& entry)
{
    Placement& p = m_Placements[entry.slot];
    p.oversize = true;
    p.sideIndex = static_cast<std::uint32_t>(m_Oversize.size());
    m_Oversize.push_back(entry);
}

void ColliderIndex::Reanchor(const IndexEntry& entry)
{
    // Everything else comes out and goes back in after `entry`, which the emptied grid now
    // forms around; whatever still does not fit joins the side list as before.
    std::vector<IndexEntry> others;
    others.reserve(m_Count);
    for (std::uint32_t slot = 0; slot < m_Placements.size(); ++slot)
    {
        Placement& p = m_Placements[slot];
        if (slot == entry.slot || !p.present)
        {
            continue;
        }
        if (p.oversize)
        {
            others.push_back(m_Oversize[p.sideIndex]);
        }
        else
        {
            others.push_back(At(m_Cells[CellIndex(p.x0, p.z0)], p.locs.front()));
        }
        p.oversize = false;
    }
    m_Oversize.clear();
    ClearCells();
    m_Reanchoring = true;
    m_Placements[entry.slot].oversize = false;
    Place(entry);
    for (const IndexEntry& e : others)
    {
        Place(e);
    }
    m_Reanchoring = false;
}

bool ColliderIndex::Grow(int x0, int z0, int x1, int z1, bool slack)
{
    // Grow with slack on every side so that a field laid out cell by cell re-lays the grid only
    // a logarithmic number of times.
    int nx0 = x0;
    int nz0 = z0;
    int nx1 = x1;
    int nz1 = z1;
    if (m_Width > 0)
    {
        nx0 = std::min(nx0, m_MinX);
        nz0 = std::min(nz0, m_MinZ);
        nx1 = std::max(nx1, m_MinX + m_Width - 1);
        nz1 = std::max(nz1, m_MinZ + m_Depth - 1);
    }
    const int tightX0 = nx0;
    const int tightZ0 = nz0;
    const int tightX1 = nx1;
    const int tightZ1 = nz1;
    const int padX = slack ? std::max(8, (nx1 - nx0 + 1) / 2) : 0;
    const int padZ = slack ? std::max(8, (nz1 - nz0 + 1) / 2) : 0;
    if (m_Width == 0 || nx0 < m_MinX)
        nx0 -= padX;
    if (m_Width == 0 || nz0 < m_MinZ)
        nz0 -= padZ;
    if (m_Width == 0 || nx1 >= m_MinX + m_Width)
        nx1 += padX;
    if (m_Width == 0 || nz1 >= m_MinZ + m_Depth)
        nz1 += padZ;
    auto area = [](int a0, int b0, int a1, int b1)
    { return static_cast<long long>(a1 - a0 + 1) * static_cast<long long>(b1 - b0 + 1); };
    if (area(nx0, nz0, nx1, nz1) > kMaxGridCells)
    {
        nx0 = tightX0;
        nz0 = tightZ0;
        nx1 = tightX1;
        nz1 = tightZ1;
        if (area(nx0, nz0, nx1, nz1) > kMaxGridCells)
        {
            return false;
        }
    }
    std::vector<Cell> old;
    old.swap(m_Cells);
    const int oldMinX = m_MinX;
    const int oldMinZ = m_MinZ;
    const int oldWidth = m_Width;
    const int oldDepth = m_Depth;
    m_MinX = nx0;
    m_MinZ = nz0;
    m_Width = nx1 - nx0 + 1;
    m_Depth = nz1 - nz0 + 1;
    m_Cells.resize(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Depth));
    for (int z = 0; z < oldDepth; ++z)
    {
        for (int x = 0; x < oldWidth; ++x)
        {
            Cell& src = old[static_cast<std::size_t>(z) * static_cast<std::size_t>(oldWidth) +
                            static_cast<std::size_t>(x)];
            m_Cells[CellIndex(oldMinX + x, oldMinZ + z)] = std::move(src);
        }
    }
    return true;
}

} // namespace engine
