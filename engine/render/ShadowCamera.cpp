#include "engine/render/ShadowCamera.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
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
} // namespace

Matrix4 ShadowCamera::Fit(const DrawList& list, const RenderView& view)
{
    Vector3 lo = list.CasterMin();
    Vector3 hi = list.CasterMax();
    float minX = 0;
    float maxX = 0;
    float minZ = 0;
    float maxZ = 0;
    if (ViewFootprint(view, lo.y, minX, maxX, minZ, maxZ))
    {
        constexpr float kMargin = 3.0f; // casters just outside the view still throw shadows into it
        lo.x = std::max(lo.x, minX - kMargin);
        lo.z = std::max(lo.z, minZ - kMargin);
        hi.x = std::min(hi.x, maxX + kMargin);
        hi.z = std::min(hi.z, maxZ + kMargin);
        if (lo.x >= hi.x || lo.z >= hi.z)
        {
            lo = list.CasterMin();
            hi = list.CasterMax();
        }
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = std::max((hi - lo).Length() * 0.5f, 0.5f);
    Vector3 dir = list.light.direction.Normalized();
    if (dir.LengthSquared() < 0.5f)
    {
        dir = Vector3::Down();
    }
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
    // Eye space looks down -z: the nearest corner has the largest z.
    const Matrix4 proj = Matrix4::Ortho(eMin.x, eMax.x, eMin.y, eMax.y, -eMax.z - 1.0f, -eMin.z + 1.0f);
    return proj * lightView;
}

} // namespace engine
