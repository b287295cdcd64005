#pragma once

#include "engine/render/QualitySettings.h"

#include <cstdint>

namespace engine
{

/// The off-screen framebuffers of a frame: the shadow map and the still casters' part of it
/// kept from frame to frame, the 3D view (multisampled when the
/// quality level asks, at the level's resolution scale), its resolved copy, and the final
/// window-sized picture the UI is drawn on, which is shown and read back for screenshots.
/// Ownership: owns the GL framebuffers, textures and renderbuffers.
class GlTargets
{
public:
    GlTargets() = default;
    ~GlTargets();
    GlTargets(const GlTargets&) = delete;
    GlTargets& operator=(const GlTargets&) = delete;

    /// Rebuilds whatever no longer matches a `width` × `height` window and `quality`.
    void Ensure(int width, int height, const QualityLevel& quality);

    /// Framebuffer the 3D view is drawn into.
    unsigned int SceneFramebuffer() const { return m_Direct ? m_FinalFbo : (m_Msaa ? m_MsaaFbo : m_ResolveFbo); }
    /// Size of the 3D view in pixels.
    int SceneWidth() const { return m_SceneW; }
    /// Size of the 3D view in pixels.
    int SceneHeight() const { return m_SceneH; }
    /// Resolves the 3D view and scales it onto the final picture (nothing to do when it was
    /// drawn there directly).
    void ResolveSceneToFinal() const;
    /// Framebuffer of the final picture.
    unsigned int FinalFramebuffer() const { return m_FinalFbo; }
    /// Colour texture of the final picture.
    unsigned int FinalTexture() const { return m_FinalColor; }
    /// Final picture width (the window's drawable width).
    int Width() const { return m_Width; }
    /// Final picture height.
    int Height() const { return m_Height; }
    /// Shadow map framebuffer (0 when shadows are off).
    unsigned int ShadowFramebuffer() const { return m_ShadowFbo; }
    /// Shadow map depth texture (0 when shadows are off).
    unsigned int ShadowTexture() const { return m_ShadowTex; }
    /// Shadow map edge in texels (0 when off).
    int ShadowSize() const { return m_ShadowSize; }
    /// Framebuffer of the still casters' shadow map (same size and format as the shadow map).
    unsigned int StillShadowFramebuffer() const { return m_StillFbo; }
    /// The still casters' depth texture (0 when shadows are off).
    unsigned int StillShadowTexture() const { return m_StillTex; }
    /// Counter bumped whenever the shadow maps are made anew (their contents are then lost).
    std::uint32_t ShadowVersion() const { return m_ShadowVersion; }
    /// Multisampling in use (after clamping to what the driver offers).
    int Samples() const { return m_Msaa; }

private:
    void ReleaseScene();
    void ReleaseShadow();

    int m_Width = 0;
    int m_Height = 0;
    int m_SceneW = 0;
    int m_SceneH = 0;
    int m_Msaa = 0;
    bool m_Direct = false; // the 3D view is drawn into the final picture itself
    int m_RequestedMsaa = -1;
    float m_Scale = 0.0f;
    int m_ShadowSize = 0;
    unsigned int m_MsaaFbo = 0, m_MsaaColor = 0, m_MsaaDepth = 0;
    unsigned int m_ResolveFbo = 0, m_ResolveColor = 0, m_ResolveDepth = 0;
    unsigned int m_FinalFbo = 0, m_FinalColor = 0;
    unsigned int m_ShadowFbo = 0, m_ShadowTex = 0;
    unsigned int m_StillFbo = 0, m_StillTex = 0;
    std::uint32_t m_ShadowVersion = 0;
};

} // namespace engine
