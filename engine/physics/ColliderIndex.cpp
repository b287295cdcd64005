#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <cassert>

namespace engine
{

ColliderIndex::ColliderIndex(float cellSize) : m_CellSize(cellSize > 0.0f ? cellSize : 1.0f) {}

void ColliderIndex::SetCellSize(float cellSize)
{
    assert(m_Count == 0 && "the cell size can only change while the index is empty");
    if (m_Count == 0 && cellSize > 0.0f)
    {
        m_CellSize = cellSize;
        m_Cells.clear();
        m_Width = 0;
        m_Depth = 0;
    }
}

std::uint32_t ColliderIndex::NextStamp()
{
    if (++m_Stamp == 0)
    {
        for (Entry& e : m_Entries)
        {
            e.stamp = 0;
        }
        m_Stamp = 1;
    }
    return m_Stamp;
}

void ColliderIndex::CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const
{
    x0 = static_cast<int>(std::floor(b.min.x / m_CellSize));
    z0 = static_cast<int>(std::floor(b.min.z / m_CellSize));
    x1 = static_cast<int>(std::floor(b.max.x / m_CellSize));
    z1 = static_cast<int>(std::floor(b.max.z / m_CellSize));
}

void ColliderIndex::Insert(std::uint32_t slot, const Bounds& b)
{
    if (slot >= m_Entries.size())
    {
        m_Entries.resize(slot + 1);
    }
    Entry& e = m_Entries[slot];
    assert(!e.present);
    CellRange(b, e.x0, e.z0, e.x1, e.z1);
    e.present = true;
    ++m_Count;
    Place(slot);
}

void ColliderIndex::Update(std::uint32_t slot, const Bounds& b)
{
    Entry& e = m_Entries[slot];
    assert(e.present);
    int x0;
    int z0;
    int x1;
    int z1;
    CellRange(b, x0, z0, x1, z1);
    if (x0 == e.x0 && z0 == e.z0 && x1 == e.x1 && z1 == e.z1)
    {
        return;
    }
    Unplace(slot);
    e.x0 = x0;
    e.z0 = z0;
    e.x1 = x1;
    e.z1 = z1;
    Place(slot);
}

void ColliderIndex::Remove(std::uint32_t slot)
{
    Entry& e = m_Entries[slot];
    if (!e.present)
    {
        return;
    }
    Unplace(slot);
    e.present = false;
    --m_Count;
}

void ColliderIndex::Place(std::uint32_t slot)
{
    Entry& e = m_Entries[slot];
    const long long cells = static_cast<long long>(e.x1 - e.x0 + 1) * static_cast<long long>(e.z1 - e.z0 + 1);
    e.oversize = cells > kOversizeCells;
    if (e.oversize)
    {
        m_Oversize.push_back(slot);
        return;
    }
    if (m_Width == 0 || e.x0 < m_MinX || e.z0 < m_MinZ || e.x1 >= m_MinX + m_Width || e.z1 >= m_MinZ + m_Depth)
    {
        Grow(e.x0, e.z0, e.x1, e.z1);
    }
    for (int z = e.z0; z <= e.z1; ++z)
    {
        for (int x = e.x0; x <= e.x1; ++x)
        {
            m_Cells[CellIndex(x, z)].push_back(slot);
        }
    }
}

void ColliderIndex::Unplace(std::uint32_t slot)
{
    const Entry& e = m_Entries[slot];
    auto eraseFrom = [slot](std::vector<std::uint32_t>& list) {
        const auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end())
        {
            *it = list.back();
            list.pop_back();
        }
    };
    if (e.oversize)
    {
        eraseFrom(m_Oversize);
        return;
    }
    for (int z = e.z0; z <= e.z1; ++z)
    {
        for (int x = e.x0; x <= e.x1; ++x)
        {
            eraseFrom(m_Cells[CellIndex(x, z)]);
        }
    }
}

void ColliderIndex::Grow(int x0, int z0, int x1, int z1)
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
    const int padX = std::max(8, (nx1 - nx0 + 1) / 2);
    const int padZ = std::max(8, (nz1 - nz0 + 1) / 2);
    if (m_Width > 0)
    {
        if (nx0 < m_MinX) nx0 -= padX;
        if (nz0 < m_MinZ) nz0 -= padZ;
        if (nx1 >= m_MinX + m_Width) nx1 += padX;
        if (nz1 >= m_MinZ + m_Depth) nz1 += padZ;
    }
    else
    {
        nx0 -= padX;
        nz0 -= padZ;
        nx1 += padX;
        nz1 += padZ;
    }
    std::vector<std::vector<std::uint32_t>> old;
    old.swap(m_Cells);
    const int oldMinX = m_MinX;
    const int oldMinZ = m_MinZ;
    const int oldWidth = m_Width;
    const int oldDepth = m_Depth;
    m_MinX = nx0;
    m_MinZ = nz0;
    m_Width = nx1 - nx0 + 1;
    m_Depth = nz1 - nz0 + 1;
    m_Cells.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Depth), {});
    for (int z = 0; z < oldDepth; ++z)
    {
        for (int x = 0; x < oldWidth; ++x)
        {
            auto& src = old[static_cast<std::size_t>(z) * static_cast<std::size_t>(oldWidth) + static_cast<std::size_t>(x)];
            m_Cells[CellIndex(oldMinX + x, oldMinZ + z)] = std::move(src);
        }
    }
}

} // namespace engine
