#pragma once

#include "engine/render/MeshLibrary.h"

#include <array>
#include <cstddef>

namespace engine
{

struct DrawBatch;
struct RenderStats;

/// The mesh library in GL buffers: one vertex array per mesh sharing a streamed instance
/// buffer. Ownership: owns the GL buffers and vertex arrays; borrows the library, which must
/// outlive it.
class GlMeshStore
{
public:
    /// Uploads every mesh of `meshes` (needs a current context).
    explicit GlMeshStore(const MeshLibrary& meshes);
    ~GlMeshStore();
    GlMeshStore(const GlMeshStore&) = delete;
    GlMeshStore& operator=(const GlMeshStore&) = delete;

    /// Makes room for `count` instances and starts a new upload (orphaning the old storage).
    void BeginInstances(std::size_t count);
    /// Copies a batch's instances after the previous ones; returns the first instance index.
    std::size_t UploadInstances(const DrawBatch& batch);
    /// Draws a batch whose instances start at `first`, as one instanced call, or with
    /// `perObject` as one call per instance (the reference path of the benchmarks).
    void Draw(const DrawBatch& batch, std::size_t first, bool perObject, RenderStats& stats);

    /// The library the store was built from.
    const MeshLibrary& Meshes() const { return m_Meshes; }

private:
    void PointInstances(std::size_t firstInstance);

    const MeshLibrary& m_Meshes;
    std::array<unsigned int, kMeshCount> m_Vao{};
    std::array<unsigned int, kMeshCount> m_Vbo{};
    std::array<unsigned int, kMeshCount> m_Ibo{};
    unsigned int m_InstanceBuffer = 0;
    std::size_t m_InstanceCapacity = 0;
    std::size_t m_InstanceCursor = 0;
};

} // namespace engine
