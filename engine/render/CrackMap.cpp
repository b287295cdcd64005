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
    return v - std::floor(v);
}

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
            map.m_Points[i + 1] = Hash(static_cast<float>(x) + 17.31f, static_cast<float>(y) + 17.31f);
        }
    }
    map.m_Texels.resize(static_cast<std::size_t>(map.m_Size) * static_cast<std::size_t>(map.m_Size));
    const float step = 1.0f / static_cast<float>(texelsPerCell);
    for (int ty = 0; ty < map.m_Size; ++ty)
    {
        for (int tx = 0; tx < map.m_Size; ++tx)
        {
            const float d = map.EdgeDistance((static_cast<float>(tx) + 0.5f) * step, (static_cast<float>(ty) + 0.5f) * step);
            const float v = std::min(d / kRange, 1.0f) * 255.0f + 0.5f;
            map.m_Texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(map.m_Size) + static_cast<std::size_t>(tx)] =
                static_cast<std::uint8_t>(v);
        }
    }
    return map;
}

float CrackMap::EdgeDistance(float x, float y) const
{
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
