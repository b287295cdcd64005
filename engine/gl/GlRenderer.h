#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Result.h"
#include "engine/gl/GlMeshStore.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTargets.h"
#include "engine/gl/RenderStats.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DirtyRects.h"
#include "engine/render/ShadowCamera.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Canvas2D;
class DrawList;
class FontAtlas;
class GlCanvasRenderer;
struct DrawBatch;
struct QualityLevel;
struct RenderView;

/// The OpenGL 3.3 core backend: a shadow pass from the scene's light, a forward lit pass of
/// every draw-list batch as one instanced call, the resolve and scale of the 3D view, the
/// canvas on top, and presenting or reading back the final picture.
///
/// The shadows of still casters (the ground, resting items) are drawn into a map of their own
/// only when they or the light camera change; each frame puts back from it what last frame's
/// moving casters covered and adds what moves. The lit pass draws each batch with the cheapest
/// shader variant that shows it (plain, bevelled tile top, cracked, billboard; without the
/// shadow map where no shadow reaches), the small meshes before the ground they hide and the
/// backdrop last, where nothing covers it. Ownership: owns every GL object it made; needs its
/// context current for its whole life.
class GlRenderer
{
public:
    /// Builds the programs and uploads the meshes and the font (context must be current).
    static Result<std::unique_ptr<GlRenderer>> Create(const MeshLibrary& meshes, const FontAtlas& font);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws one frame into the final picture of a `width` × `height` window: the 3D view of
    /// `list` seen through `view`, then `canvas` (may be null) over it.
    void RenderFrame(const DrawList& list, const RenderView& view, const Canvas2D* canvas, const QualityLevel& quality,
                     int width, int height);
    /// Copies the final picture to the window's back buffer (SwapBuffers shows it).
    void Present() const;
    /// Reads the final picture back (waits for the GPU).
    Bitmap ReadFinal() const;
    /// Reads back the window's back buffer, the picture as Present left it (waits for the GPU).
    Bitmap ReadShown() const;
    /// Waits until every command so far has run (benchmarks time whole frames with it).
    void Finish() const;

    /// One draw per object instead of one per batch (the benchmarks' reference path).
    void SetPerObjectDraws(bool perObject) { m_PerObject = perObject; }
    /// Waits for the GPU after each pass and times it into Stats() (benchmarks; slows a frame).
    void SetPassTiming(bool timed) { m_PassTiming = timed; }
    /// What the last frame cost.
    const RenderStats& Stats() const { return m_Stats; }
    /// The render targets (sizes, samples in use).
    const GlTargets& Targets() const { return m_Targets; }

private:
    // Lit-pass shader variants: bit 0 bevel, bit 1 cracks, bit 2 no shadow; kBillboard on its own.
    static constexpr int kBillboard = 8;
    static constexpr int kVariants = 9;
    // The texture unit Present reads the final picture from (the frame's own use 0 to 2).
    static constexpr int kPresentUnit = 3;

    struct SceneUniforms
    {
        int viewProj, lightViewProj, camRight, camUp, eye, lightDir, lightLinear, skyLinear, groundLinear, fogLinear,
            shadowStrength, shadowsOn, shadowTexel, fogRange, crackRange;
    };

    explicit GlRenderer(const MeshLibrary& meshes);
    Status BuildPrograms();
    Status BuildSceneVariant(int variant);
    void EnsureVariant(int variant);
    void CreateCrackTexture();
    int VariantOf(const DrawBatch& batch) const;
    void ShadowPass(const DrawList& list);
    void DrawCasters(const DrawList& list, bool still);
    void MarkMovingCasters(const DrawList& list, int size);
    void SetSceneUniforms(const DrawList& list, const RenderView& view, bool shadows);
    void ScenePass(const DrawList& list, const RenderView& view, bool shadows);
    void DrawBatches(const DrawList& list, bool opaque);
    void DrawSky(const RenderView& view);
    void EndPass(double& ms);
    Bitmap ReadPicture(unsigned int framebuffer) const;

    GlMeshStore m_Meshes;
    GlTargets m_Targets;
    std::array<GlProgram, kVariants> m_Scene;
    std::array<SceneUniforms, kVariants> m_SceneUniforms{};
    GlProgram m_Shadow;
    int m_ShadowViewProj = -1;
    GlProgram m_Sky;
    int m_SkyTop = -1;
    int m_SkyBottom = -1;
    GlProgram m_Present;
    std::unique_ptr<GlCanvasRenderer> m_Canvas;
    std::vector<std::size_t> m_FirstInstance;
    unsigned int m_EmptyVao = 0;
    unsigned int m_CrackTexture = 0;
    float m_CrackPeriod = 1.0f;

    ShadowCamera m_ShadowCamera;
    unsigned int m_ShadowSource = 0; // the map the lit pass reads this frame
    std::uint64_t m_StillSignature = 0;
    std::uint32_t m_StillCameraVersion = 0;
    std::uint32_t m_StillTargetsVersion = 0;
    bool m_StillValid = false;
    std::uint32_t m_StillDraws = 0;    // times the still map was drawn
    std::uint32_t m_MovingCopyOf = ~0u; // m_StillDraws when the moving map was last copied whole
    DirtyRects m_MovingDrawn;           // texels of the moving map last frame's moving casters covered
    bool m_ShadowFreeHolds = true; // this frame's map is fine enough for batches marked shadow-free

    RenderStats m_Stats;
    std::chrono::steady_clock::time_point m_PassStart;
    bool m_PerObject = false;
    bool m_PassTiming = false;
};

} // namespace engine
