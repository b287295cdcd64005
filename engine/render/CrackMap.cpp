/*
 * Bakes a tiling cell pattern into bytes. Bake first scatters one hashed point in each cell, then
 * fills the texels cell by cell, since BakeCell reads points of neighbouring cells. Both BakeCell
 * and EdgeDistance subtract the distance to the nearest point from that to the second nearest,
 * which is zero on a border.
 */
#include "engine/render/CrackMap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{
// The same hash the shaders use elsewhere; cells wrap so the pattern tiles.
float Hash(float x, float y)
{
    const float v = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    // Subtracting the floor keeps the fraction in 0 to 1 even when the sine is negative.
    return v - std::floor(v);
}

// The remainder of a negative number is negative in C++, so n is added back: -1 with n 8 gives 7.
int Wrap(int i, int n) { return ((i % n) + n) % n; }
} // namespace

CrackMap CrackMap::Bake(int period, int texelsPerCell)
{
    assert(period > 0 && texelsPerCell > 0);
    CrackMap map;
    map.m_Period = period;
    map.m_Size = period * texelsPerCell;
    map.m_Points.resize(static_cast<std::size_t>(period * period) * 2);
    for (int y = 0; y < period; ++y)
    {
        for (int x = 0; x < period; ++x)
        {
            const auto i = static_cast<std::size_t>(y * period + x) * 2;
            map.m_Points[i] = Hash(static_cast<float>(x), static_cast<float>(y));
            // Shifting the input gives y a different value from x out of the same hash.
            map.m_Points[i + 1] = Hash(static_cast<float>(x) + 17.31f, static_cast<float>(y) + 17.31f);
        }
    }
    map.m_Texels.resize(static_cast<std::size_t>(map.m_Size) * static_cast<std::size_t>(map.m_Size));
    for (int cy = 0; cy < period; ++cy)
    {
        for (int cx = 0; cx < period; ++cx)
        {
            map.BakeCell(cx, cy, texelsPerCell);
        }
    }
    return map;
}

// The texels of one cell: its own and its eight neighbours' centres are looked up once.
void CrackMap::BakeCell(int cx, int cy, int texelsPerCell)
{
    float px[9];
    float py[9];
    for (int k = 0; k < 9; ++k)
    {
        const int ox = k % 3 - 1;
        const int oy = k / 3 - 1;
        const auto i = static_cast<std::size_t>(Wrap(cy + oy, m_Period) * m_Period + Wrap(cx + ox, m_Period)) * 2;
        // Only the lookup wraps; the position keeps the unwrapped offset. Left of cell 0 the last
        // cell's point is placed at -1, which makes opposite edges of the image match.
        px[k] = static_cast<float>(ox) + m_Points[i];
        py[k] = static_cast<float>(oy) + m_Points[i + 1];
    }
    const float step = 1.0f / static_cast<float>(texelsPerCell);
    for (int ty = 0; ty < texelsPerCell; ++ty)
    {
        const float fy = (static_cast<float>(ty) + 0.5f) * step;
        std::uint8_t* row = &m_Texels[static_cast<std::size_t>(cy * texelsPerCell + ty) * static_cast<std::size_t>(m_Size) +
                                      static_cast<std::size_t>(cx * texelsPerCell)];
        for (int tx = 0; tx < texelsPerCell; ++tx)
        {
            const float fx = (static_cast<float>(tx) + 0.5f) * step;
            float d1 = 8.0f;
            float d2 = 8.0f;
            for (int k = 0; k < 9; ++k)
            {
                const float rx = px[k] - fx;
                const float ry = py[k] - fy;
                const float d = rx * rx + ry * ry;
                // d2 must be updated before d1, as it takes the loser of d and the old d1. With
                // 0.2 and 0.5 held, a new 0.1 leaves 0.1 and 0.2.
                d2 = std::min(d2, std::max(d1, d));
                d1 = std::min(d1, d);
            }
            const float edge = std::sqrt(d2) - std::sqrt(d1);
            // Adding 0.5 rounds, since the cast truncates: an edge of 0.0625 is half of kRange and
            // stores 128.
            row[tx] = static_cast<std::uint8_t>(std::min(edge / kRange, 1.0f) * 255.0f + 0.5f);
        }
    }
}

float CrackMap::EdgeDistance(float x, float y) const
{
    // Floor rather than truncation keeps the fraction positive below zero: -0.25 lies in cell -1
    // at 0.75. The map must be baked, as Wrap divides by the period.
    const float cx = std::floor(x);
    const float cy = std::floor(y);
    const float fx = x - cx;
    const float fy = y - cy;
    float d1 = 8.0f;
    float d2 = 8.0f;
    for (int oy = -1; oy <= 1; ++oy)
    {
        for (int ox = -1; ox <= 1; ++ox)
        {
            const int gx = Wrap(static_cast<int>(cx) + ox, m_Period);
            const int gy = Wrap(static_cast<int>(cy) + oy, m_Period);
            const auto i = static_cast<std::size_t>(gy * m_Period + gx) * 2;
            const float rx = static_cast<float>(ox) + m_Points[i] - fx;
            const float ry = static_cast<float>(oy) + m_Points[i + 1] - fy;
            const float d = rx * rx + ry * ry;
            if (d < d1)
            {
                d2 = d1;
                d1 = d;
            }
            else if (d < d2)
            {
                d2 = d;
            }
        }
    }
    return std::sqrt(d2) - std::sqrt(d1);
}

} // namespace engine
