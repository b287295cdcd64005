#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine
{

/// A uniform grid over the ground plane (X and Z) that lists, per cell, the colliders whose
/// bounds reach into it; colliders spanning very many cells sit in a short side list instead.
/// Queries visit only the cells under their box, so their cost depends on the queried area, not
/// on how many colliders the scene holds. Ownership: owned by the PhysicsWorld; stores slot
/// numbers only.
class ColliderIndex
{
public:
    /// A grid with square cells of `cellSize` world units.
    explicit ColliderIndex(float cellSize = 1.0f);

    /// Edge length of a cell in world units.
    float GetCellSize() const { return m_CellSize; }
    /// Changes the cell size; only allowed while the index is empty.
    void SetCellSize(float cellSize);
    /// Adds `slot` with world bounds `b`.
    void Insert(std::uint32_t slot, const Bounds& b);
    /// Moves `slot` to new bounds (nothing happens when its cells stay the same).
    void Update(std::uint32_t slot, const Bounds& b);
    /// Removes `slot`.
    void Remove(std::uint32_t slot);
    /// Number of slots indexed.
    std::size_t Count() const { return m_Count; }

    /// Calls `visit(slot)` once for every slot whose cells meet the box `b` (a candidate set:
    /// callers make the exact test).
    template <typename Fn>
    void Query(const Bounds& b, Fn&& visit)
    {
        const std::uint32_t stamp = NextStamp();
        for (const std::uint32_t s : m_Oversize)
        {
            if (m_Entries[s].stamp != stamp)
            {
                m_Entries[s].stamp = stamp;
                visit(s);
            }
        }
        if (m_Width == 0)
        {
            return;
        }
        int x0;
        int z0;
        int x1;
        int z1;
        CellRange(b, x0, z0, x1, z1);
        x0 = x0 < m_MinX ? m_MinX : x0;
        z0 = z0 < m_MinZ ? m_MinZ : z0;
        x1 = x1 >= m_MinX + m_Width ? m_MinX + m_Width - 1 : x1;
        z1 = z1 >= m_MinZ + m_Depth ? m_MinZ + m_Depth - 1 : z1;
        for (int z = z0; z <= z1; ++z)
        {
            for (int x = x0; x <= x1; ++x)
            {
                for (const std::uint32_t s : m_Cells[CellIndex(x, z)])
                {
                    if (m_Entries[s].stamp != stamp)
                    {
                        m_Entries[s].stamp = stamp;
                        visit(s);
                    }
                }
            }
        }
    }

    /// Walks the cells under the ray's ground-plane trace in order of distance, calling
    /// `visit(slot, cellEntryDistance)` once per slot; `visit` returns the distance beyond which
    /// the walk may stop (the best hit so far, or `maxDistance`). Oversize slots come first.
    template <typename Fn>
    void QueryRay(const Ray& ray, float maxDistance, Fn&& visit)
    {
        const std::uint32_t stamp = NextStamp();
        float limit = maxDistance;
        for (const std::uint32_t s : m_Oversize)
        {
            if (m_Entries[s].stamp != stamp)
            {
                m_Entries[s].stamp = stamp;
                limit = visit(s, 0.0f);
            }
        }
        if (m_Width == 0)
        {
            return;
        }
        WalkRay(ray, maxDistance, [&](int x, int z, float tEnter) {
            if (tEnter > limit)
            {
                return false;
            }
            for (const std::uint32_t s : m_Cells[CellIndex(x, z)])
            {
                if (m_Entries[s].stamp != stamp)
                {
                    m_Entries[s].stamp = stamp;
                    limit = visit(s, tEnter);
                }
            }
            return true;
        });
    }

private:
    struct Entry
    {
        int x0 = 0;
        int z0 = 0;
        int x1 = -1;
        int z1 = -1;
        std::uint32_t stamp = 0;
        bool present = false;
        bool oversize = false;
    };

    static constexpr int kOversizeCells = 256;

    std::uint32_t NextStamp();
    void CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    std::size_t CellIndex(int x, int z) const
    {
        return static_cast<std::size_t>(z - m_MinZ) * static_cast<std::size_t>(m_Width) +
               static_cast<std::size_t>(x - m_MinX);
    }
    void Place(std::uint32_t slot);
    void Unplace(std::uint32_t slot);
    void Grow(int x0, int z0, int x1, int z1);

    // Visits the grid cells crossed by the ray's X/Z trace (Amanatides and Woo); `cell` returns
    // false to stop.
    template <typename Fn>
    void WalkRay(const Ray& ray, float maxDistance, Fn&& cell) const;

    std::vector<Entry> m_Entries;
    std::vector<std::vector<std::uint32_t>> m_Cells;
    std::vector<std::uint32_t> m_Oversize;
    std::size_t m_Count = 0;
    float m_CellSize;
    int m_MinX = 0;
    int m_MinZ = 0;
    int m_Width = 0;
    int m_Depth = 0;
    std::uint32_t m_Stamp = 0;
};

template <typename Fn>
void ColliderIndex::WalkRay(const Ray& ray, float maxDistance, Fn&& cell) const
{
    const float cs = m_CellSize;
    const float gx0 = static_cast<float>(m_MinX) * cs;
    const float gz0 = static_cast<float>(m_MinZ) * cs;
    const float gx1 = static_cast<float>(m_MinX + m_Width) * cs;
    const float gz1 = static_cast<float>(m_MinZ + m_Depth) * cs;
    const float dx = ray.direction.x;
    const float dz = ray.direction.z;
    // Clip the trace to the grid's rectangle.
    float t0 = 0.0f;
    float t1 = maxDistance;
    const float o[2] = {ray.origin.x, ray.origin.z};
    const float d[2] = {dx, dz};
    const float lo[2] = {gx0, gz0};
    const float hi[2] = {gx1, gz1};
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
    const float px = ray.origin.x + dx * t0;
    const float pz = ray.origin.z + dz * t0;
    int x = static_cast<int>(std::floor(px / cs));
    int z = static_cast<int>(std::floor(pz / cs));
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
        // A slot first met in this cell reaches no earlier cell, so its hit lies at tEnter or beyond.
        if (!cell(x, z, tEnter))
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
