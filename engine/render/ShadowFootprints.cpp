/*
 * Tells which receiver boxes may skip the shadow map by sliding caster boxes along the light onto
 * the plane y = 0 and comparing heights there. The calls have an order in each frame: Begin sets
 * the slide and drops the old casters, AddCaster stores outlines, Finish builds the grid, and
 * MayBeShaded then slides a receiver the same way and searches the cells it touches. WorldBox uses
 * none of this state.
 */
#include "engine/render/ShadowFootprints.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kNoCaster = -1e30f;
// Tops level with a receiver's bottom (neighbouring tiles of one field) do not shade it; a
// millimetre keeps rounding of equal heights from counting as higher.
constexpr float kLevel = 1e-3f;
// A light that travels less steeply than this never counts as falling.
constexpr float kMinFall = 0.05f;
} // namespace

void ShadowFootprints::Begin(Vector3 lightDirection)
{
    m_Casters.clear();
    m_Columns = m_Rows = 0;
    const Vector3 d = lightDirection.Normalized();
    // d has unit length, so this compares the sine of the light's angle below the horizontal; 0.05
    // is about 2.9 degrees. It also keeps the divisions below away from a d.y near zero.
    m_Falls = d.y < -kMinFall;
    // A point p lies on the light ray through (p.x + kx p.y, 0, p.z + kz p.y).
    m_Kx = m_Falls ? -d.x / d.y : 0.0f;
    m_Kz = m_Falls ? -d.z / d.y : 0.0f;
}

// Adds the least and greatest slide to the edges, so the outline covers bottom and top. With m_Kx
// = 1, a box over x 0..1 and y 0..3 covers x 0..4; with m_Kx = -1 it covers -3..1, hence the min
// and max.
ShadowFootprints::Rect ShadowFootprints::Project(Vector3 lo, Vector3 hi) const
{
    const float x0 = std::min(m_Kx * lo.y, m_Kx * hi.y);
    const float x1 = std::max(m_Kx * lo.y, m_Kx * hi.y);
    const float z0 = std::min(m_Kz * lo.y, m_Kz * hi.y);
    const float z1 = std::max(m_Kz * lo.y, m_Kz * hi.y);
    return {lo.x + x0, lo.z + z0, hi.x + x1, hi.z + z1};
}

void ShadowFootprints::AddCaster(Vector3 lo, Vector3 hi)
{
    if (m_Falls)
    {
        m_Casters.push_back(Caster{Project(lo, hi), hi.y});
    }
}

void ShadowFootprints::Finish()
{
    // Leaving here keeps the zero column count set by Begin, which MayBeShaded takes to mean no
    // casters.
    if (!m_Falls || m_Casters.empty())
    {
        return;
    }
    Rect b = m_Casters.front().rect;
    for (const Caster& c : m_Casters)
    {
        b = {std::min(b.x0, c.rect.x0), std::min(b.z0, c.rect.z0), std::max(b.x1, c.rect.x1),
             std::max(b.z1, c.rect.z1)};
    }
    m_Bounds = b;
    const float span = std::max(b.x1 - b.x0, b.z1 - b.z0);
    // One less than kMaxCells leaves room for the cell of the far edge: a span of 510 gives cells
    // of 2 and 255 + 1 = 256 columns.
    m_Cell = std::max(0.5f, span / static_cast<float>(kMaxCells - 1));
    m_Columns = std::min(kMaxCells, static_cast<int>((b.x1 - b.x0) / m_Cell) + 1);
    m_Rows = std::min(kMaxCells, static_cast<int>((b.z1 - b.z0) / m_Cell) + 1);
    m_Top.assign(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows), kNoCaster);
    for (const Caster& c : m_Casters)
    {
        const int cx0 = std::clamp(static_cast<int>((c.rect.x0 - b.x0) / m_Cell), 0, m_Columns - 1);
        const int cx1 = std::clamp(static_cast<int>((c.rect.x1 - b.x0) / m_Cell), 0, m_Columns - 1);
        const int cz0 = std::clamp(static_cast<int>((c.rect.z0 - b.z0) / m_Cell), 0, m_Rows - 1);
        const int cz1 = std::clamp(static_cast<int>((c.rect.z1 - b.z0) / m_Cell), 0, m_Rows - 1);
        for (int z = cz0; z <= cz1; ++z)
        {
            float* row = m_Top.data() + static_cast<std::ptrdiff_t>(z) * m_Columns;
            for (int x = cx0; x <= cx1; ++x)
            {
                row[x] = std::max(row[x], c.top);
            }
        }
    }
}

// A receiver that was also added as a caster, and is taller than kLevel, meets its own top and
// counts as possibly shaded.
bool ShadowFootprints::MayBeShaded(Vector3 lo, Vector3 hi) const
{
    if (!m_Falls)
    {
        return true;
    }
    if (m_Columns == 0)
    {
        return false;
    }
    // Only sideways: the filter taps spread across the light, while a caster must stand higher
    // than the receiver to reach it at all.
    const Vector3 pad{kMargin, 0.0f, kMargin};
    const Rect r = Project(lo - pad, hi + pad);
    if (r.x1 < m_Bounds.x0 || r.z1 < m_Bounds.z0 || r.x0 > m_Bounds.x1 || r.z0 > m_Bounds.z1)
    {
        return false;
    }
    const float floor = lo.y + kLevel;
    const int cx0 = std::clamp(static_cast<int>(std::floor((r.x0 - m_Bounds.x0) / m_Cell)), 0, m_Columns - 1);
    const int cx1 = std::clamp(static_cast<int>((r.x1 - m_Bounds.x0) / m_Cell), 0, m_Columns - 1);
    const int cz0 = std::clamp(static_cast<int>(std::floor((r.z0 - m_Bounds.z0) / m_Cell)), 0, m_Rows - 1);
    const int cz1 = std::clamp(static_cast<int>((r.z1 - m_Bounds.z0) / m_Cell), 0, m_Rows - 1);
    for (int z = cz0; z <= cz1; ++z)
    {
        const float* row = m_Top.data() + static_cast<std::ptrdiff_t>(z) * m_Columns;
        for (int x = cx0; x <= cx1; ++x)
        {
            if (row[x] > floor)
            {
                return true;
            }
        }
    }
    return false;
}

void ShadowFootprints::WorldBox(const Matrix4& m, Vector3 lo, Vector3 hi, Vector3& worldLo, Vector3& worldHi)
{
    const Vector3 centre = m.MultiplyPoint3x4((lo + hi) * 0.5f);
    const Vector3 half = (hi - lo) * 0.5f;
    Vector3 reach;
    for (int row = 0; row < 3; ++row)
    {
        // Absolute entries times half sizes give the furthest reach on this axis without
        // transforming eight corners. Turned 45 degrees about y, half sizes of 1 reach about 1.41
        // along x and z.
        const float r = std::fabs(m.At(row, 0)) * half.x + std::fabs(m.At(row, 1)) * half.y +
                        std::fabs(m.At(row, 2)) * half.z;
        (row == 0 ? reach.x : (row == 1 ? reach.y : reach.z)) = r;
    }
    worldLo = centre - reach;
    worldHi = centre + reach;
}

} // namespace engine
