#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Result.h"
#include "engine/gl/GlMeshStore.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTargets.h"
#include "engine/gl/RenderStats.h"
#include "engine/render/Bitmap.h"

#include <memory>
#include <vector>

namespace engine
{

class Canvas2D;
class DrawList;
class FontAtlas;
class GlCanvasRenderer;
struct QualityLevel;
struct RenderView;

/// The OpenGL 3.3 core backend: a shadow pass from the scene's light, a forward lit pass of
/// every draw-list batch as one instanced call, the resolve and scale of the 3D view, the
/// canvas on top, and presenting or reading back the final picture. Ownership: owns every GL
/// object it made; needs its context current for its whole life.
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
    /// Waits until every command so far has run (benchmarks time whole frames with it).
    void Finish() const;

    /// One draw per object instead of one per batch (the benchmarks' reference path).
    void SetPerObjectDraws(bool perObject) { m_PerObject = perObject; }
    /// What the last frame cost.
    const RenderStats& Stats() const { return m_Stats; }
    /// The render targets (sizes, samples in use).
    const GlTargets& Targets() const { return m_Targets; }

private:
    GlRenderer(const MeshLibrary& meshes);
    void ShadowPass(const DrawList& list, const Matrix4& lightViewProj);
    void ScenePass(const DrawList& list, const RenderView& view, const Matrix4& lightViewProj, bool shadows);

    GlMeshStore m_Meshes;
    GlTargets m_Targets;
    GlProgram m_Scene;
    GlProgram m_Shadow;
    GlProgram m_Sky;
    std::unique_ptr<GlCanvasRenderer> m_Canvas;
    std::vector<std::size_t> m_FirstInstance;
    unsigned int m_EmptyVao = 0;
    RenderStats m_Stats;
    bool m_PerObject = false;
};

} // namespace engine
