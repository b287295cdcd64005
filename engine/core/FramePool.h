#pragma once

#include <cstddef>

namespace engine
{

/// Recycling allocator for short-lived blocks of similar size (frame-task coroutine frames).
/// Blocks up to kMaxPooledSize bytes are kept on per-thread free lists after release, so a
/// task started in steady state reuses memory instead of reaching the heap. It is a cache of
/// the thread's own allocator, not shared state: nothing observable depends on it.
class FramePool
{
public:
    /// Allocates `size` bytes (at least max_align_t-aligned).
    static void* Allocate(std::size_t size);
    /// Releases a block from Allocate with the same `size`.
    static void Release(void* block, std::size_t size) noexcept;

    static constexpr std::size_t kGranularity = 64;    ///< size class step in bytes
    static constexpr std::size_t kMaxPooledSize = 4096; ///< larger blocks bypass the pool
};

} // namespace engine
