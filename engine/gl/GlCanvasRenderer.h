#pragma once

#include "engine/core/Result.h"
#include "engine/gl/GlProgram.h"

#include <cstddef>
#include <memory>

namespace engine
{

class Canvas2D;
class FontAtlas;
struct RenderStats;

/// Draws a Canvas2D over whatever framebuffer is bound: one draw call per run of quads of one
/// mode, each with that mode's program, in the canvas's order. Ownership: owns its programs,
/// buffers and the font atlas texture.
class GlCanvasRenderer
{
public:
    /// Builds the program and uploads `font`'s atlas (needs a current context).
    static Result<std::unique_ptr<GlCanvasRenderer>> Create(const FontAtlas& font);
    ~GlCanvasRenderer();
    GlCanvasRenderer(const GlCanvasRenderer&) = delete;
    GlCanvasRenderer& operator=(const GlCanvasRenderer&) = delete;

    /// Draws every quad of `canvas` into a `width` × `height` viewport.
    void Draw(const Canvas2D& canvas, int width, int height, RenderStats& stats);

private:
    GlCanvasRenderer() = default;
    void EnsureIndices(std::size_t quads);
    Status BuildMode(int mode);

    static constexpr int kModes = 5;

    GlProgram m_Programs[kModes];
    int m_ScreenUniforms[kModes] = {-1, -1, -1, -1, -1};
    unsigned int m_Vao = 0;
    unsigned int m_Vbo = 0;
    unsigned int m_Ibo = 0;
    unsigned int m_FontTexture = 0;
    std::size_t m_IndexQuads = 0;
    std::size_t m_VertexCapacity = 0;
};

} // namespace engine
