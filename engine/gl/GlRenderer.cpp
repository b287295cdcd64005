#include "engine/gl/GlRenderer.h"

#include "engine/gl/GlCanvasRenderer.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/render/ShadowCamera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

#include <epoxy/gl.h>

#include <cmath>

namespace engine
{

namespace
{
void SetColor(const GlProgram& p, const char* name, Color c) { glUniform3f(p.Uniform(name), c.r, c.g, c.b); }
void SetMatrix(const GlProgram& p, const char* name, const Matrix4& m)
{
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m.data());
}
} // namespace

GlRenderer::GlRenderer(const MeshLibrary& meshes) : m_Meshes(meshes) {}

GlRenderer::~GlRenderer() { glDeleteVertexArrays(1, &m_EmptyVao); }

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const MeshLibrary& meshes, const FontAtlas& font)
{
    using R = Result<std::unique_ptr<GlRenderer>>;
    if (epoxy_gl_version() < 33)
    {
        return R::Fail("OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                       std::to_string(epoxy_gl_version() % 10));
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(meshes));
    auto scene = GlProgram::Build("scene", glsl::kSceneVertex, glsl::kSceneFragment);
    auto shadow = GlProgram::Build("shadow", glsl::kShadowVertex, glsl::kShadowFragment);
    auto sky = GlProgram::Build("sky", glsl::kSkyVertex, glsl::kSkyFragment);
    for (const auto* p : {&scene, &shadow, &sky})
    {
        if (!*p)
        {
            return R::Fail(p->Error());
        }
    }
    r->m_Scene = std::move(scene.Value());
    r->m_Shadow = std::move(shadow.Value());
    r->m_Sky = std::move(sky.Value());
    auto canvas = GlCanvasRenderer::Create(font);
    if (!canvas)
    {
        return R::Fail(canvas.Error());
    }
    r->m_Canvas = std::move(canvas.Value());
    glGenVertexArrays(1, &r->m_EmptyVao);
    glUseProgram(r->m_Scene.Id());
    glUniform1i(r->m_Scene.Uniform("uShadowMap"), 0);
    return R::Ok(std::move(r));
}

void GlRenderer::RenderFrame(const DrawList& list, const RenderView& view, const Canvas2D* canvas,
                             const QualityLevel& quality, int width, int height)
{
    m_Stats = RenderStats{};
    m_Targets.Ensure(width, height, quality);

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
    const Matrix4 lightViewProj = shadows ? ShadowCamera::Fit(list, view) : Matrix4::Identity();
    glFrontFace(GL_CW);
    if (shadows)
    {
        ShadowPass(list, lightViewProj);
    }
    ScenePass(list, view, lightViewProj, shadows);
    m_Targets.ResolveSceneToFinal();
    if (canvas)
    {
        m_Canvas->Draw(*canvas, width, height, m_Stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ShadowPass(const DrawList& list, const Matrix4& lightViewProj)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.ShadowFramebuffer());
    glViewport(0, 0, m_Targets.ShadowSize(), m_Targets.ShadowSize());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(m_Shadow.Id());
    SetMatrix(m_Shadow, "uLightViewProj", lightViewProj);
    const auto& batches = list.Batches();
    const std::int32_t before = m_Stats.drawCalls;
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        if (batches[i]->castsShadow)
        {
            m_Meshes.Draw(*batches[i], m_FirstInstance[i], m_PerObject, m_Stats);
        }
    }
    m_Stats.shadowDrawCalls = m_Stats.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::ScenePass(const DrawList& list, const RenderView& view, const Matrix4& lightViewProj, bool shadows)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Targets.SceneFramebuffer());
    glViewport(0, 0, m_Targets.SceneWidth(), m_Targets.SceneHeight());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Backdrop: one full-screen triangle, no depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_Sky.Id());
    SetColor(m_Sky, "uTop", view.backgroundTop);
    SetColor(m_Sky, "uBottom", view.backgroundBottom);
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    m_Stats.drawCalls += 1;
    m_Stats.triangles += 1;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(m_Scene.Id());
    SetMatrix(m_Scene, "uViewProj", view.projection * view.view);
    SetMatrix(m_Scene, "uLightViewProj", lightViewProj);
    const Matrix4 inv = view.view.Inverse();
    const Vector3 right = inv.MultiplyVector(Vector3::Right()).Normalized();
    const Vector3 up = inv.MultiplyVector(Vector3::Up()).Normalized();
    glUniform3f(m_Scene.Uniform("uCamRight"), right.x, right.y, right.z);
    glUniform3f(m_Scene.Uniform("uCamUp"), up.x, up.y, up.z);
    glUniform3f(m_Scene.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
    const LightData& light = list.light;
    glUniform3f(m_Scene.Uniform("uLightDir"), light.direction.x, light.direction.y, light.direction.z);
    SetColor(m_Scene, "uLightColor", light.color);
    SetColor(m_Scene, "uSkyAmbient", light.skyAmbient);
    SetColor(m_Scene, "uGroundAmbient", light.groundAmbient);
    glUniform1f(m_Scene.Uniform("uShadowStrength"), light.shadowStrength);
    glUniform1i(m_Scene.Uniform("uShadowsOn"), shadows ? 1 : 0);
    const float texel = shadows ? 1.0f / static_cast<float>(m_Targets.ShadowSize()) : 0.0f;
    glUniform2f(m_Scene.Uniform("uShadowTexel"), texel, texel);
    SetColor(m_Scene, "uFogColor", view.backgroundBottom);
    glUniform2f(m_Scene.Uniform("uFogRange"), view.fogStart, view.fogEnd);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Targets.ShadowTexture());

    const auto& batches = list.Batches();
    for (std::size_t i = 0; i < batches.size(); ++i)
    {
        const DrawBatch& b = *batches[i];
        if (b.blend == BlendMode::Opaque)
        {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        else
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
        m_Meshes.Draw(b, m_FirstInstance[i], m_PerObject, m_Stats);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::Present() const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Targets.FinalFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_Targets.Width(), m_Targets.Height(), 0, 0, m_Targets.Width(), m_Targets.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bitmap GlRenderer::ReadFinal() const
{
    Bitmap img = Bitmap::Blank(m_Targets.Width(), m_Targets.Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Targets.FinalFramebuffer());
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
