#include "engine/render/ShadowCamera.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Casters just outside the view still throw shadows into it.
constexpr float kMargin = 3.0f;
// Headroom above the still casters (the ground) for what moves over it; casters above it are
// clamped onto the near plane by the backend and still cast.
constexpr float kHeadroom = 2.5f;
// A fit whose floor area is more than this many times that of the needed region with its
// slack is redone, so texels are not wasted for long after the view has closed in.
constexpr float kMaxWaste = 1.5f;

// The ground the view sees: its corner rays cut with the plane at `groundY`. False when a
// corner looks above the horizon (the view then sees everything, so no cut is made).
bool ViewFootprint(const RenderView& view, float groundY, float& minX, float& maxX, float& minZ, float& maxZ)
{
    const Matrix4 invViewProj = (view.projection * view.view).Inverse();
    minX = minZ = 1e30f;
    maxX = maxZ = -1e30f;
    for (const float cx : {-1.0f, 1.0f})
    {
        for (const float cy : {-1.0f, 1.0f})
        {
            const Vector3 nearP = invViewProj.MultiplyPoint({cx, cy, -1.0f});
            const Vector3 farP = invViewProj.MultiplyPoint({cx, cy, 1.0f});
            const Vector3 dir = farP - nearP;
            if (dir.y >= -1e-4f)
            {
                return false;
            }
            const float t = (groundY - nearP.y) / dir.y;
            const Vector3 hit = nearP + dir * std::max(t, 0.0f);
            minX = std::min(minX, hit.x);
            maxX = std::max(maxX, hit.x);
            minZ = std::min(minZ, hit.z);
            maxZ = std::max(maxZ, hit.z);
        }
    }
    return true;
}

float FloorArea(Vector3 lo, Vector3 hi) { return std::max(hi.x - lo.x, 0.0f) * std::max(hi.z - lo.z, 0.0f); }
} // namespace

// The casters' box cut down to the view's footprint; its height runs over the still casters
// with headroom when there are any (so a bomb thrown up does not move the fit).
ShadowCamera::Box ShadowCamera::Needed(const DrawList& list, const RenderView& view)
{
    Box b{list.CasterMin(), list.CasterMax()};
    if (list.HasStillCasters())
    {
        b.lo.y = list.StillMin().y;
        b.hi.y = std::max(list.StillMax().y, list.StillMin().y) + kHeadroom;
    }
    float minX = 0;
    float maxX = 0;
    float minZ = 0;
    float maxZ = 0;
    if (ViewFootprint(view, b.lo.y, minX, maxX, minZ, maxZ))
    {
        const Box cut{{std::max(b.lo.x, minX - kMargin), b.lo.y, std::max(b.lo.z, minZ - kMargin)},
                      {std::min(b.hi.x, maxX + kMargin), b.hi.y, std::min(b.hi.z, maxZ + kMargin)}};
        if (cut.lo.x < cut.hi.x && cut.lo.z < cut.hi.z)
        {
            b = cut;
        }
    }
    return b;
}

bool ShadowCamera::Holds(const Box& needed) const
{
    return m_Valid && needed.lo.x >= m_Region.lo.x && needed.lo.y >= m_Region.lo.y && needed.lo.z >= m_Region.lo.z &&
           needed.hi.x <= m_Region.hi.x && needed.hi.y <= m_Region.hi.y && needed.hi.z <= m_Region.hi.z &&
           FloorArea(m_Region.lo, m_Region.hi) <=
               kMaxWaste * (needed.hi.x - needed.lo.x + 2 * kSlack) * (needed.hi.z - needed.lo.z + 2 * kSlack);
}

const Matrix4& ShadowCamera::Fit(const DrawList& list, const RenderView& view)
{
    Vector3 dir = list.light.direction.Normalized();
    if (dir.LengthSquared() < 0.5f)
    {
        dir = Vector3::Down();
    }
    const Box needed = Needed(list, view);
    const bool turned = !m_Valid || (dir - m_LightDir).LengthSquared() > 1e-10f;
    if (turned || !Holds(needed))
    {
        // The slack is cut back to the casters' own box: past it there is nothing to shade.
        const Vector3 lo = list.CasterMin();
        const Vector3 hi = list.CasterMax();
        Box region{{std::max(needed.lo.x - kSlack, lo.x), needed.lo.y - 0.5f, std::max(needed.lo.z - kSlack, lo.z)},
                   {std::min(needed.hi.x + kSlack, hi.x), needed.hi.y + 0.5f, std::min(needed.hi.z + kSlack, hi.z)}};
        region.lo = {std::min(region.lo.x, needed.lo.x), region.lo.y, std::min(region.lo.z, needed.lo.z)};
        region.hi = {std::max(region.hi.x, needed.hi.x), region.hi.y, std::max(region.hi.z, needed.hi.z)};
        Refit(region, dir);
    }
    return m_LightViewProj;
}

void ShadowCamera::Refit(const Box& region, Vector3 dir)
{
    m_Region = region;
    m_LightDir = dir;
    m_Valid = true;
    ++m_Version;
    const Vector3 lo = region.lo;
    const Vector3 hi = region.hi;
    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = std::max((hi - lo).Length() * 0.5f, 0.5f);
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    const Matrix4 lightView = Matrix4::LookAt(centre - dir * (radius * 2.0f), centre, up);
    Vector3 eMin{1e30f, 1e30f, 1e30f};
    Vector3 eMax{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 e = lightView.MultiplyPoint3x4(corner);
        eMin = {std::min(eMin.x, e.x), std::min(eMin.y, e.y), std::min(eMin.z, e.z)};
        eMax = {std::max(eMax.x, e.x), std::max(eMax.y, e.y), std::max(eMax.z, e.z)};
    }
    m_Extent = std::max(eMax.x - eMin.x, eMax.y - eMin.y);
    m_DepthRange = eMax.z - eMin.z + 2.0f;
    // Eye space looks down -z: the nearest corner has the largest z.
    const Matrix4 proj = Matrix4::Ortho(eMin.x, eMax.x, eMin.y, eMax.y, -eMax.z - 1.0f, -eMin.z + 1.0f);
    m_LightViewProj = proj * lightView;
}

} // namespace engine
