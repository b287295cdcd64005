#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine
{

class DrawList;
struct RenderView;

/// Where the shadow map looks from: an orthographic light camera fitted round the shadow
/// casters that the view can see, so the map's texels go where the player looks. The fit
/// holds still while the view moves inside it (with some slack round what it must hold), so
/// that a backend can keep the shadows of still casters from one frame to the next; it moves
/// when the view or the casters leave it, when it has grown much larger than needed, or when
/// the light turns. Ownership: a value.
class ShadowCamera
{
public:
    /// World units of slack kept round the needed region on each side when refitting.
    static constexpr float kSlack = 2.0f;

    /// Brings the fit up to date for `list` seen through `view`; returns the light's
    /// view-projection. Every caster in the view (and within a margin of it) lies inside.
    const Matrix4& Fit(const DrawList& list, const RenderView& view);
    /// The light's view-projection of the last Fit.
    const Matrix4& LightViewProj() const { return m_LightViewProj; }
    /// World units across the light camera's wider side (of the last Fit).
    float Extent() const { return m_Extent; }
    /// World units from the light camera's near plane to its far plane (of the last Fit).
    float DepthRange() const { return m_DepthRange; }
    /// Counter bumped whenever Fit moved the light camera.
    std::uint32_t Version() const { return m_Version; }

private:
    struct Box
    {
        Vector3 lo;
        Vector3 hi;
    };

    static Box Needed(const DrawList& list, const RenderView& view);
    bool Holds(const Box& needed) const;
    void Refit(const Box& region, Vector3 lightDir);

    Box m_Region{};
    Vector3 m_LightDir{};
    Matrix4 m_LightViewProj = Matrix4::Identity();
    float m_Extent = 0.0f;
    float m_DepthRange = 0.0f;
    std::uint32_t m_Version = 0;
    bool m_Valid = false;
};

} // namespace engine
