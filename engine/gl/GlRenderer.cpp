#include "engine/gl/GlRenderer.h"

#include "engine/gl/GlCanvasRenderer.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/core/FatalError.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/CrackMap.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShadowFootprints.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// The shaders' sRGB-to-linear curve, applied once a frame to the colours that are uniforms.
float ToLinear(float c) { return c * c * (c * 0.305306f + 0.682171f) + c * 0.012523f; }
void SetLinear(int location, Color c) { glUniform3f(location, ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)); }
void SetMatrix(int location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data()); }

// Indexed by the variant bits (1 bevel, 2 cracks, 4 no shadow), the billboard last.
constexpr const char* kVariantDefines[] = {"",
                                           "#define BEVEL\n",
                                           "#define CRACKS\n",
                                           "#define BEVEL\n#define CRACKS\n",
                                           "#define NO_SHADOW\n",
                                           "#define BEVEL\n#define NO_SHADOW\n",
                                           "#define CRACKS\n#define NO_SHADOW\n",
                                           "#define BEVEL\n#define CRACKS\n#define NO_SHADOW\n",
                                           "#define BILLBOARD\n"};

// The shadow map's filter reaches this many texels round a pixel: four taps 1.25 × 0.76 texels
// out, each filtered over the next texel. The lit shader's normal offset and depth bias.
constexpr float kTapReachTexels = 2.0f;
constexpr float kNormalOffset = 0.04f;
constexpr float kDepthBias = 0.0015f;

// A batch marked out of every shadow's reach (ShadowFootprints) may skip the map only while the
// taps reach no further sideways than the footprints' margin, and no tap can dip below a flat
// receiver's level neighbours to find them nearer the light than the receiver (the level
// ground never shades itself: its lookup sits kNormalOffset above it and kDepthBias nearer).
bool ShadowFreeHolds(const ShadowCamera& camera, int mapSize, Vector3 lightDir)
{
    const float reach = kTapReachTexels * camera.Extent() / static_cast<float>(mapSize);
    const Vector3 d = lightDir.Normalized();
    const float across = std::sqrt(std::max(0.0f, 1.0f - d.y * d.y));
    const float dip = reach * across;
    const float lift = kNormalOffset + std::fabs(d.y) * kDepthBias * camera.DepthRange();
    return reach <= ShadowFootprints::kMargin && dip < lift;
}
} // namespace

GlRenderer::GlRenderer(const MeshLibrary& meshes) : m_Meshes(meshes) {}

GlRenderer::~GlRenderer()
{
    glDeleteVertexArrays(1, &m_EmptyVao);
    glDeleteTextures(1, &m_CrackTexture);
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const MeshLibrary& meshes, const FontAtlas& font)
{
    using R = Result<std::unique_ptr<GlRenderer>>;
    if (epoxy_gl_version() < 33)
    {
        return R::Fail("OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                       std::to_string(epoxy_gl_version() % 10));
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(meshes));
    if (const Status built = r->BuildPrograms(); !built)
    {
        return R::Fail(built.Error());
    }
    auto canvas = GlCanvasRenderer::Create(font);
    if (!canvas)
    {
        return R::Fail(canvas.Error());
    }
    r->m_Canvas = std::move(canvas.Value());
    glGenVertexArrays(1, &r->m_EmptyVao);
    return R::Ok(std::move(r));
}

// The plain lit variant is built at once (a driver that cannot build it says so at start); the
// others when a batch first needs them, so a start pays only for what it draws.
Status GlRenderer::BuildPrograms()
{
    if (const Status plain = BuildSceneVariant(0); !plain)
    {
        return plain;
    }
    auto shadow = GlProgram::Build("shadow", glsl::kShadowVertex, glsl::kShadowFragment);
    if (!shadow)
    {
        return Status::Fail(shadow.Error());
    }
    m_Shadow = std::move(shadow.Value());
    m_ShadowViewProj = m_Shadow.Uniform("uLightViewProj");
    auto sky = GlProgram::Build("sky", glsl::kSkyVertex, glsl::kSkyFragment);
    if (!sky)
    {
        return Status::Fail(sky.Error());
    }
    m_Sky = std::move(sky.Value());
    m_SkyTop = m_Sky.Uniform("uTop");
    m_SkyBottom = m_Sky.Uniform("uBottom");
    auto present = GlProgram::Build("present", glsl::kSkyVertex, glsl::kPresentFragment);
    if (!present)
    {
        return Status::Fail(present.Error());
    }
    m_Present = std::move(present.Value());
    glUseProgram(m_Present.Id());
    glUniform1i(m_Present.Uniform("uPicture"), kPresentUnit);
    return Status::Ok();
}

Status GlRenderer::BuildSceneVariant(int v)
{
    auto scene = GlProgram::Build("scene", glsl::kSceneVertex, glsl::kSceneFragment, kVariantDefines[v]);
    if (!scene)
    {
        return Status::Fail(scene.Error());
    }
    GlProgram& p = m_Scene[static_cast<std::size_t>(v)] = std::move(scene.Value());
    m_SceneUniforms[static_cast<std::size_t>(v)] = SceneUniforms{
        p.Uniform("uViewProj"),      p.Uniform("uLightViewProj"), p.Uniform("uCamRight"),
        p.Uniform("uCamUp"),         p.Uniform("uEye"),           p.Uniform("uLightDir"),
        p.Uniform("uLightLinear"),   p.Uniform("uSkyLinear"),     p.Uniform("uGroundLinear"),
        p.Uniform("uFogLinear"),     p.Uniform("uShadowStrength"), p.Uniform("uShadowsOn"),
        p.Uniform("uShadowTexel"),   p.Uniform("uFogRange"),      p.Uniform("uCrackRange")};
    glUseProgram(p.Id());
    glUniform1i(p.Uniform("uShadowMap"), 0);
    glUniform1i(p.Uniform("uCrackMap"), 2);
    return Status::Ok();
}

// Every variant comes from the same fixed sources as the plain one built at start: one that
// fails later is a broken driver, not bad input.
void GlRenderer::EnsureVariant(int v)
{
    if (m_Scene[static_cast<std::size_t>(v)].Id() != 0)
    {
        return;
    }
    if (const Status built = BuildSceneVariant(v); !built)
    {
        throw FatalError(built.Error());
    }
    if (v & 2)
    {
        CreateCrackTexture();
    }
}

void GlRenderer::CreateCrackTexture()
{
    if (m_CrackTexture != 0)
    {
        return;
    }
    const CrackMap map = CrackMap::Bake();
    glGenTextures(1, &m_CrackTexture);
    glBindTexture(GL_TEXTURE_2D, m_CrackTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, map.Size(), map.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, map.Texels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    m_CrackPeriod = static_cast<float>(map.Period());
}

int GlRenderer::VariantOf(const DrawBatch& batch) const
{
    const MeshData& mesh = m_Meshes.Meshes().Get(batch.mesh);
    if (mesh.billboard)
    {
        return kBillboard;
    }
    return (mesh.parts[batch.part].bevelled ? 1 : 0) | (batch.cracked ? 2 : 0) |
           (batch.shadowFree && m_ShadowFreeHolds ? 4 : 0);
}

void GlRenderer::RenderFrame(const DrawList& list, const RenderView& view, const Canvas2D* canvas,
                             const QualityLevel& quality, int width, int height)
{
    m_Stats = RenderStats{};
    m_Targets.Ensure(width, height, quality);
    if (m_PassTiming)
    {
        glFinish();
        m_PassStart = std::chrono::steady_clock::now();
    }

    const auto& batches = list.Batches();
    std::size_t total = 0;
    for (const DrawBatch* b : batches)
    {
        total += b->instances.size();
    }
    m_FirstInstance.resize(batches.size());
    m_Meshes.BeginInstances(total);
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        m_FirstInstance[i] = m_Meshes.UploadInstances(*batches[i]);
    }
    m_Stats.instances = static_cast<std::int64_t>(total);

    const bool shadows = m_Targets.ShadowSize() > 0 && list.HasCasters();
    glFrontFace(GL_CW);
    m_ShadowFreeHolds = true;
    if (shadows)
    {
        m_ShadowCamera.Fit(list, view);
        m_ShadowFreeHolds = ShadowFreeHolds(m_ShadowCamera, m_Targets.ShadowSize(), list.light.direction);
        ShadowPass(list);
    }
    EndPass(m_Stats.shadowMs);
    ScenePass(list, view, shadows);
    EndPass(m_Stats.sceneMs);
    m_Targets.ResolveSceneToFinal();
    EndPass(m_Stats.resolveMs);
    if (canvas)
    {
        const std::int32_t before = m_Stats.drawCalls;
        m_Canvas->Draw(*canvas, width, height, m_Stats);
        m_Stats.canvasDrawCalls = m_Stats.drawCalls - before;
    }
    EndPass(m_Stats.canvasMs);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::EndPass(double& ms)
{
    if (!m_PassTiming)
    {
        return;
    }
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    ms = std::chrono::duration<double, std::milli>(now - m_PassStart).count();
    m_PassStart = now;
}

// Casters above the light camera's near plane (a bomb thrown high) are clamped onto it and
// still cast, so the fit need not follow everything that flies.
void GlRenderer::ShadowPass(const DrawList& list)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_CLAMP);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(m_Shadow.Id());
    SetMatrix(m_ShadowViewProj, m_ShadowCamera.LightViewProj());
    const std::int32_t before = m_Stats.drawCalls;
    const int size = m_Targets.ShadowSize();
    const bool stale = !m_StillValid || list.StillSignature() != m_StillSignature ||
                       m_ShadowCamera.Version() != m_StillCameraVersion ||
                       m_Targets.ShadowVersion() != m_StillTargetsVersion;
    if (stale)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.StillShadowFramebuffer());
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(list, true);
        m_StillSignature = list.StillSignature();
        m_StillCameraVersion = m_ShadowCamera.Version();
        m_StillTargetsVersion = m_Targets.ShadowVersion();
        m_StillValid = true;
        ++m_StillDraws;
        m_Stats.stillShadowsRedrawn = true;
    }
    m_ShadowSource = m_Targets.StillShadowTexture();
    if (list.HasMovingCasters())
    {
        // The map of this frame is the still one with what moves drawn over it. Only what last
        // frame's moving casters covered is put back from the still map (same size and format:
        // the driver copies the depth as it is), unless the still map changed since the copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Targets.StillShadowFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Targets.ShadowFramebuffer());
        if (m_MovingCopyOf != m_StillDraws)
        {
            glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            m_MovingCopyOf = m_StillDraws;
        }
        else
        {
            for (std::size_t i = 0; i < m_MovingDrawn.Count(); ++i)
            {
                const DirtyRects::Rect& r = m_MovingDrawn[i];
                glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            }
        }
        MarkMovingCasters(list, size);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.ShadowFramebuffer());
        glViewport(0, 0, size, size);
        DrawCasters(list, false);
        m_ShadowSource = m_Targets.ShadowTexture();
    }
    m_Stats.shadowDrawCalls = m_Stats.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_CLAMP);
}

// The texels each moving caster's bounding sphere covers on the map, with a texel or two for
// the rasteriser's rounding: the light is orthographic, so a sphere covers a circle there.
void GlRenderer::MarkMovingCasters(const DrawList& list, int size)
{
    constexpr float kPad = 2.0f;
    const Matrix4& lvp = m_ShadowCamera.LightViewProj();
    const float half = 0.5f * static_cast<float>(size);
    const float sx = Vector3{lvp.At(0, 0), lvp.At(0, 1), lvp.At(0, 2)}.Length() * half;
    const float sy = Vector3{lvp.At(1, 0), lvp.At(1, 1), lvp.At(1, 2)}.Length() * half;
    m_MovingDrawn.Clear();
    for (const CasterSphere& c : list.MovingCasters())
    {
        const Vector3 p = lvp.MultiplyPoint3x4(c.centre);
        const float cx = (p.x + 1.0f) * half;
        const float cy = (p.y + 1.0f) * half;
        const float rx = c.radius * sx + kPad;
        const float ry = c.radius * sy + kPad;
        m_MovingDrawn.Add({static_cast<int>(std::floor(cx - rx)), static_cast<int>(std::floor(cy - ry)),
                           static_cast<int>(std::ceil(cx + rx)), static_cast<int>(std::ceil(cy + ry))},
                          size);
    }
}

void GlRenderer::DrawCasters(const DrawList& list, bool still)
{
    const auto& batches = list.Batches();
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        if (batches[i]->castsShadow && batches[i]->still == still)
        {
            m_Meshes.Draw(*batches[i], m_FirstInstance[i], m_PerObject, m_Stats);
        }
    }
}

void GlRenderer::SetSceneUniforms(const DrawList& list, const RenderView& view, bool shadows)
{
    const Matrix4 viewProj = view.projection * view.view;
    const Matrix4 inv = view.view.Inverse();
    const Vector3 right = inv.MultiplyVector(Vector3::Right()).Normalized();
    const Vector3 up = inv.MultiplyVector(Vector3::Up()).Normalized();
    const LightData& light = list.light;
    const float texel = shadows ? 1.0f / static_cast<float>(m_Targets.ShadowSize()) : 0.0f;
    for (std::size_t v = 0; v < m_Scene.size(); ++v)
    {
        if (m_Scene[v].Id() == 0)
        {
            continue;
        }
        const SceneUniforms& u = m_SceneUniforms[v];
        glUseProgram(m_Scene[v].Id());
        SetMatrix(u.viewProj, viewProj);
        SetMatrix(u.lightViewProj, shadows ? m_ShadowCamera.LightViewProj() : Matrix4::Identity());
        glUniform3f(u.camRight, right.x, right.y, right.z);
        glUniform3f(u.camUp, up.x, up.y, up.z);
        glUniform3f(u.eye, view.eye.x, view.eye.y, view.eye.z);
        glUniform3f(u.lightDir, light.direction.x, light.direction.y, light.direction.z);
        SetLinear(u.lightLinear, light.color);
        SetLinear(u.skyLinear, light.skyAmbient);
        SetLinear(u.groundLinear, light.groundAmbient);
        SetLinear(u.fogLinear, view.backgroundBottom);
        glUniform1f(u.shadowStrength, light.shadowStrength);
        glUniform1i(u.shadowsOn, shadows ? 1 : 0);
        glUniform2f(u.shadowTexel, texel, texel);
        glUniform2f(u.fogRange, view.fogStart, view.fogEnd);
        glUniform2f(u.crackRange, m_CrackPeriod, CrackMap::kRange);
    }
}

void GlRenderer::ScenePass(const DrawList& list, const RenderView& view, bool shadows)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.SceneFramebuffer());
    glViewport(0, 0, m_Targets.SceneWidth(), m_Targets.SceneHeight());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const DrawBatch* b : list.Batches())
    {
        EnsureVariant(VariantOf(*b));
    }
    SetSceneUniforms(list, view, shadows);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? m_ShadowSource : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_CrackTexture);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(list, true);
    DrawSky(view);
    DrawBatches(list, false);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::DrawBatches(const DrawList& list, bool opaque)
{
    const auto& batches = list.Batches();
    int current = -1;
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        const DrawBatch& b = *batches[i];
        if ((b.blend == BlendMode::Opaque) != opaque)
        {
            continue;
        }
        if (!opaque)
        {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            if (b.blend == BlendMode::Additive)
            {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            }
            else
            {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        const int variant = VariantOf(b);
        if (variant != current)
        {
            glUseProgram(m_Scene[static_cast<std::size_t>(variant)].Id());
            current = variant;
        }
        m_Meshes.Draw(b, m_FirstInstance[i], m_PerObject, m_Stats);
    }
}

// The backdrop: one full-screen triangle on the far plane, after the opaque meshes so that
// only the pixels they left empty run its shader.
void GlRenderer::DrawSky(const RenderView& view)
{
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_Sky.Id());
    glUniform3f(m_SkyTop, view.backgroundTop.r, view.backgroundTop.g, view.backgroundTop.b);
    glUniform3f(m_SkyBottom, view.backgroundBottom.r, view.backgroundBottom.g, view.backgroundBottom.b);
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    m_Stats.drawCalls += 1;
    m_Stats.triangles += 1;
    glEnable(GL_CULL_FACE);
}

// A full-screen triangle of the picture's texels rather than glBlitFramebuffer: Mesa copies
// between the picture's format and the window's with a blit shader of its own, which llvmpipe
// compiles anew at every start (its disk cache keeps only the programs the game builds) —
// ~40 ms before the first frame. Texel for texel, so the window shows the picture unchanged.
void GlRenderer::Present() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Targets.Width(), m_Targets.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_Present.Id());
    glActiveTexture(GL_TEXTURE0 + kPresentUnit);
    glBindTexture(GL_TEXTURE_2D, m_Targets.FinalTexture());
    glBindVertexArray(m_EmptyVao);
    // A driver that dithers could otherwise nudge the texels it copies; the frame keeps GL's
    // default for its own passes.
    glDisable(GL_DITHER);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DITHER);
    // Unbound again: the next frame draws into this texture.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

Bitmap GlRenderer::ReadFinal() const
{
    return ReadPicture(m_Targets.FinalFramebuffer());
}

Bitmap GlRenderer::ReadShown() const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return ReadPicture(0);
}

Bitmap GlRenderer::ReadPicture(unsigned int framebuffer) const
{
    Bitmap img = Bitmap::Blank(m_Targets.Width(), m_Targets.Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    img.FlipVertically();
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
    {
        img.rgba[i] = 255;
    }
    return img;
}

void GlRenderer::Finish() const { glFinish(); }

} // namespace engine
