/*
 * Streams a canvas's quads into one vertex buffer and draws them alpha-blended in canvas order,
 * changing program wherever the mode changes. Create prepares the font texture, the vertex layout
 * and the programs of modes 0 and 1; Draw builds the other modes when a quad first needs them. The
 * index buffer repeats one fixed quad pattern, so it is rewritten only when a canvas has more
 * quads than it covers. The GL context must be current for all of this, destruction included.
 */
#include "engine/gl/GlCanvasRenderer.h"

#include "engine/core/FatalError.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/gl/RenderStats.h"
#include "engine/render/Canvas2D.h"
#include "engine/text/FontAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine
{

namespace
{
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
} // namespace

Result<std::unique_ptr<GlCanvasRenderer>> GlCanvasRenderer::Create(const FontAtlas& font)
{
    using R = Result<std::unique_ptr<GlCanvasRenderer>>;
    // An early failure return destroys this half-built object; that works because GL ignores
    // deletion of the name 0.
    std::unique_ptr<GlCanvasRenderer> r(new GlCanvasRenderer());
    // Boxes and text are on every screen; rings, arcs and stars are built when first drawn.
    for (int m = 0; m < 2; ++m)
    {
        if (const Status built = r->BuildMode(m); !built)
        {
            return R::Fail(built.Error());
        }
    }
    glGenTextures(1, &r->m_FontTexture);
    glBindTexture(GL_TEXTURE_2D, r->m_FontTexture);
    // The atlas rows are read as one byte per texel without padding. With the default alignment of
    // 4, a 510-texel row would be read as 512 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &r->m_Vao);
    glGenBuffers(1, &r->m_Vbo);
    glGenBuffers(1, &r->m_Ibo);
    glBindVertexArray(r->m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, r->m_Vbo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(CanvasVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(CanvasVertex, lx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(CanvasVertex, u)));
    glEnableVertexAttribArray(3);
    // Normalized: each colour byte 0..255 reaches the shader as 0..1.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(CanvasVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(CanvasVertex, color2)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(CanvasVertex, shape)));
    // The element buffer binding is stored in the vertex array, so this must happen while m_Vao is
    // bound. EnsureIndices and Draw then reach the index buffer by binding m_Vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->m_Ibo);
    glBindVertexArray(0);
    r->EnsureIndices(1024);
    return R::Ok(std::move(r));
}

// Compiles the shared canvas sources with MODE set to `mode` and caches the screen uniform's
// location. Leaves that program current, so a caller must select its own program afterwards.
Status GlCanvasRenderer::BuildMode(int mode)
{
    constexpr const char* kDefines[kModes] = {"#define MODE 0\n", "#define MODE 1\n", "#define MODE 2\n",
                                              "#define MODE 3\n", "#define MODE 4\n"};
    auto program = GlProgram::Build("canvas", glsl::kCanvasVertex, glsl::kCanvasFragment, kDefines[mode]);
    if (!program)
    {
        return Status::Fail(program.Error());
    }
    m_Programs[mode] = std::move(program.Value());
    m_ScreenUniforms[mode] = m_Programs[mode].Uniform("uScreen");
    glUseProgram(m_Programs[mode].Id());
    // The font sampler reads texture unit 1, the unit Draw binds the atlas to. The value is kept
    // in the program, so setting it once is enough.
    glUniform1i(m_Programs[mode].Uniform("uFont"), 1);
    return Status::Ok();
}

GlCanvasRenderer::~GlCanvasRenderer()
{
    glDeleteVertexArrays(1, &m_Vao);
    glDeleteBuffers(1, &m_Vbo);
    glDeleteBuffers(1, &m_Ibo);
    glDeleteTextures(1, &m_FontTexture);
}

void GlCanvasRenderer::EnsureIndices(std::size_t quads)
{
    if (quads <= m_IndexQuads)
    {
        return;
    }
    // Capacity doubles from its current size: a request for 3000 quads goes 1024, 2048, 4096.
    std::size_t n = m_IndexQuads ? m_IndexQuads : 1024;
    while (n < quads)
    {
        n *= 2;
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(n * 6);
    for (std::uint32_t q = 0; q < n; ++q)
    {
        // Four vertices per quad, two triangles sharing the first and third corner: quad 2 gives
        // 8, 9, 10 and 8, 10, 11.
        const std::uint32_t b = q * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindVertexArray(m_Vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    m_IndexQuads = n;
}

void GlCanvasRenderer::Draw(const Canvas2D& canvas, int width, int height, RenderStats& stats)
{
    const std::size_t quads = canvas.QuadCount();
    if (quads == 0)
    {
        return;
    }
    // Must come before m_Vao is bound below, since growing the indices leaves no vertex array
    // bound.
    EnsureIndices(quads);
    const auto& verts = canvas.Vertices();
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    if (verts.size() > m_VertexCapacity)
    {
        // Grows with half as much spare room, so 4000 vertices reserve 6000 and slightly larger
        // canvases fit without another increase.
        m_VertexCapacity = verts.size() + verts.size() / 2;
    }
    // Fresh storage on each draw spares the driver from waiting for earlier draws that still read
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_VertexCapacity * sizeof(CanvasVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts.size() * sizeof(CanvasVertex)), verts.data());

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage accumulates: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A canvas without a positive size falls back to the viewport's pixels, separately for each
    // axis.
    const float sw = canvas.Width() > 0 ? canvas.Width() : static_cast<float>(width);
    const float sh = canvas.Height() > 0 ? canvas.Height() : static_cast<float>(height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_FontTexture);
    glBindVertexArray(m_Vao);
    std::size_t first = 0;
    while (first < quads)
    {
        // A quad's mode is taken from its first vertex alone. Only neighbours are merged, to keep
        // the painting order: modes 0, 0, 1, 0 make three draw calls.
        const float mode = verts[first * 4].mode[0];
        std::size_t end = first + 1;
        while (end < quads && verts[end * 4].mode[0] == mode)
        {
            ++end;
        }
        // Rounds the float mode to an integer and clamps it to 0..4, so it stays a valid program
        // index.
        const int m = std::clamp(static_cast<int>(mode + 0.5f), 0, kModes - 1);
        // Id 0 marks a mode not built yet. Building it here leaves the bound vertex array alone
        // and changes just the current program, which is set next.
        if (m_Programs[m].Id() == 0)
        {
            // The same fixed sources as the box and text built at start: a failure here is a
            // broken driver, not bad input.
            if (const Status built = BuildMode(m); !built)
            {
                throw FatalError(built.Error());
            }
        }
        glUseProgram(m_Programs[m].Id());
        glUniform2f(m_ScreenUniforms[m], sw, sh);
        // Six 4-byte indices per quad: a run starting at quad 10 begins at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       Offset(first * 6 * sizeof(std::uint32_t)));
        stats.drawCalls += 1;
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    stats.triangles += static_cast<std::int64_t>(quads * 2);
}

} // namespace engine
