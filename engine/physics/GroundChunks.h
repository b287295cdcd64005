#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>

// The backend's Bullet world, named here only: this internal header includes no Bullet header,
// so that nothing beyond engine/physics ever depends on Bullet.
class btCollisionWorld;

namespace engine
{

/// The static ground of a BulletBackend: axis-aligned boxes grouped into square chunks per
/// layer; each chunk is one static Bullet object holding a compound of the chunk's boxes
/// greedy-merged; a box removed or added edits the merged boxes around it, and a change those
/// edits cannot follow re-merges the chunk. Ownership: owned by the backend; owns the
/// chunk objects and shapes and takes them out of the world when destroyed. Internal to
/// engine/physics.
class GroundChunks
{
public:
    /// User index of every chunk object, so sweeps can tell a chunk from other objects.
    static constexpr int kUserIndex = 1;

    /// Chunks of `chunkSize` world units in `world`, filtered by the layer `masks` (kept by reference).
    GroundChunks(btCollisionWorld& world, float chunkSize, const std::uint32_t (&masks)[32]);
    ~GroundChunks();
    GroundChunks(const GroundChunks&) = delete;
    GroundChunks& operator=(const GroundChunks&) = delete;

    /// Adds a box; returns its id.
    int Add(const Bounds& box, int layer);
    /// Removes a box.
    void Remove(int id);
    /// A box's bounds.
    const Bounds& Get(int id) const;
    /// Brings the chunks whose boxes changed since the last call up to date.
    void RebuildDirty();
    /// Number of merged boxes in all chunks.
    int MergedCount() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace engine
