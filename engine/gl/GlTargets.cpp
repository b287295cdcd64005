/*
 * Creates, frees and blits the GL objects behind a frame. Ensure caches the last request and
 * rebuilds the scene group and the shadow group independently, so a shadow size change leaves the
 * scene buffers alone. The picture travels from the multisampled buffers through the resolve
 * texture to the final texture, and stages the settings don't need are not created.
 * ResolveSceneToFinal relies on the flags and sizes Ensure stored, so Ensure has to run first.
 * Every method here that touches GL, the destructor included, needs the owning context current.
 */
#include "engine/gl/GlTargets.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine
{

GlTargets::~GlTargets()
{
    ReleaseScene();
    ReleaseShadow();
}

void GlTargets::ReleaseScene()
{
    // Stages that were not created hold name 0, which glDelete* ignores, so a partly built or
    // already released group can pass through here.
    const GLuint fbos[] = {m_MsaaFbo, m_ResolveFbo, m_FinalFbo};
    const GLuint rbs[] = {m_MsaaColor, m_MsaaDepth, m_ResolveDepth};
    const GLuint texs[] = {m_ResolveColor, m_FinalColor};
    glDeleteFramebuffers(3, fbos);
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(2, texs);
    // Ensure may skip some stages on the next build. Without the reset their old names would be
    // deleted again later, perhaps after GL had reused them.
    m_MsaaFbo = m_MsaaColor = m_MsaaDepth = m_ResolveFbo = m_ResolveColor = m_ResolveDepth = 0;
    m_FinalFbo = m_FinalColor = 0;
}

void GlTargets::ReleaseShadow()
{
    const GLuint fbos[] = {m_ShadowFbo, m_StillFbo};
    const GLuint texs[] = {m_ShadowTex, m_StillTex};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(2, texs);
    m_ShadowFbo = m_ShadowTex = m_StillFbo = m_StillTex = 0;
    // A size of 0 makes the next Ensure with shadows on see a mismatch and rebuild, while one with
    // a size of 0 already matches.
    m_ShadowSize = 0;
}

namespace
{
GLuint ColorTexture(int w, int h)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so the filter must not use mipmaps: the default minifying filter would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// A depth texture read with comparison (sampler2DShadow) and the framebuffer that draws it.
void ShadowTarget(int size, GLuint& fbo, GLuint& tex)
{
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of the comparison, not the depth: 1 where the reference is at or
    // nearer than the stored depth. With linear filtering, neighbouring results can blend into
    // softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // There is no colour attachment, and some GL versions report the framebuffer incomplete if a
    // draw or read buffer still names one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint Renderbuffer(GLenum format, int samples, int w, int h)
{
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
    {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    }
    else
    {
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    }
    return rb;
}
} // namespace

void GlTargets::Ensure(int width, int height, const QualityLevel& quality)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
    // The requested sample count is compared, not the clamped one. With 8 requested and 4 offered,
    // comparing against m_Msaa would rebuild the buffers on every call.
    if (width != m_Width || height != m_Height || scale != m_Scale || quality.msaaSamples != m_RequestedMsaa)
    {
        ReleaseScene();
        m_Width = width;
        m_Height = height;
        m_Scale = scale;
        m_RequestedMsaa = quality.msaaSamples;
        // Rounds to the nearest pixel: a width of 1366 at scale 0.75 gives 1024.5, stored as 1025.
        // The lower bound keeps a one-pixel window from scaling to 0.
        m_SceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        m_SceneH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        m_Msaa = quality.msaaSamples > 1 ? std::min(quality.msaaSamples, static_cast<int>(maxSamples)) : 0;
        if (m_Msaa <= 1)
        {
            m_Msaa = 0;
        }

        // Without multisampling at full scale the 3D view is drawn straight into the final
        // picture: no copy between them, and the canvas joins the same pass.
        m_Direct = m_Msaa == 0 && m_SceneW == m_Width && m_SceneH == m_Height;
        if (!m_Direct)
        {
            glGenFramebuffers(1, &m_ResolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFbo);
            m_ResolveColor = ColorTexture(m_SceneW, m_SceneH);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ResolveColor, 0);
            // Without multisampling the scene is drawn into this framebuffer itself, so it needs
            // depth and stencil as well as colour.
            m_ResolveDepth = Renderbuffer(GL_DEPTH24_STENCIL8, 0, m_SceneW, m_SceneH);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_ResolveDepth);
            if (m_Msaa)
            {
                glGenFramebuffers(1, &m_MsaaFbo);
                glBindFramebuffer(GL_FRAMEBUFFER, m_MsaaFbo);
                m_MsaaColor = Renderbuffer(GL_RGBA8, m_Msaa, m_SceneW, m_SceneH);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_MsaaColor);
                // Colour and depth must have the same sample count, or the framebuffer is
                // incomplete.
                m_MsaaDepth = Renderbuffer(GL_DEPTH24_STENCIL8, m_Msaa, m_SceneW, m_SceneH);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_MsaaDepth);
            }
        }
        glGenFramebuffers(1, &m_FinalFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_FinalFbo);
        m_FinalColor = ColorTexture(m_Width, m_Height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_FinalColor, 0);
        if (m_Direct)
        {
            // The direct path has no resolve framebuffer, so this member holds the final
            // framebuffer's depth instead, and ReleaseScene frees it either way.
            m_ResolveDepth = Renderbuffer(GL_DEPTH24_STENCIL8, 0, m_Width, m_Height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_ResolveDepth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (quality.shadowMapSize != m_ShadowSize)
    {
        ReleaseShadow();
        if (quality.shadowMapSize > 0)
        {
            m_ShadowSize = quality.shadowMapSize;
            ShadowTarget(m_ShadowSize, m_ShadowFbo, m_ShadowTex);
            ShadowTarget(m_ShadowSize, m_StillFbo, m_StillTex);
        }
        // Also bumped when shadows are switched off, since the old textures are gone then too.
        ++m_ShadowVersion;
    }
}

// Leaves the final framebuffer bound on every path, so drawing can continue on top of the picture.
void GlTargets::ResolveSceneToFinal() const
{
    if (m_Direct)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_FinalFbo);
        return;
    }
    // Resolving and scaling take two blits, because a blit from a multisampled source needs source
    // and destination rectangles of equal size.
    if (m_Msaa)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_MsaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
        glBlitFramebuffer(0, 0, m_SceneW, m_SceneH, 0, 0, m_SceneW, m_SceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_FinalFbo);
    // At equal sizes nearest copies texels exactly; linear is needed only when the scene is
    // smaller than the window.
    const GLenum filter = (m_SceneW == m_Width && m_SceneH == m_Height) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, m_SceneW, m_SceneH, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FinalFbo);
}

} // namespace engine
