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
    std::int64_t instances = 0;       ///< mesh part instances in the main pass
};

} // namespace engine
