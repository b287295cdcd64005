#pragma once

#include <cstdint>

namespace engine
{

/// What one frame cost the GL backend (every pass counted).
struct RenderStats
{
    std::int32_t drawCalls = 0;       ///< draw calls of every pass
    std::int32_t shadowDrawCalls = 0; ///< of which in the shadow pass
    std::int64_t triangles = 0;       ///< triangles submitted by every pass
    std::int32_t canvasDrawCalls = 0; ///< of which for the 2D overlay
    std::int64_t instances = 0;       ///< mesh part instances in the main pass
    bool stillShadowsRedrawn = false; ///< the still casters' shadow map was drawn anew
    // Filled only while GlRenderer::SetPassTiming is on (each pass then ends with glFinish).
    double shadowMs = 0.0;  ///< shadow pass, milliseconds
    double sceneMs = 0.0;   ///< backdrop and lit pass, milliseconds
    double resolveMs = 0.0; ///< resolve and scale onto the final picture, milliseconds
    double canvasMs = 0.0;  ///< 2D overlay, milliseconds
};

} // namespace engine
