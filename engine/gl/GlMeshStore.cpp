/*
 * Keeps every library mesh in static GL buffers and streams the per-instance data of all batches
 * through one shared buffer. The expected order is BeginInstances with the total count,
 * UploadInstances for each batch, then Draw with the index that upload returned. Draw selects a
 * batch's instances by moving the attribute pointers to that index, which is why the constructor
 * enables these attributes but gives them no pointers.
 */
#include "engine/gl/GlMeshStore.h"

#include "engine/gl/RenderStats.h"
#include "engine/render/DrawList.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace engine
{

namespace
{
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLuint kInstanceAttributes = 7; // three matrix rows, colour, accent, emission, params
// Instance attributes occupy locations 4 to 10, so this per-vertex attribute takes the next free
// one.
constexpr GLuint kBevelAttribute = 11;

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
} // namespace

GlMeshStore::GlMeshStore(const MeshLibrary& meshes) : m_Meshes(meshes)
{
    glGenBuffers(1, &m_InstanceBuffer);
    glGenVertexArrays(static_cast<GLsizei>(kMeshCount), m_Vao.data());
    glGenBuffers(static_cast<GLsizei>(kMeshCount), m_Vbo.data());
    glGenBuffers(static_cast<GLsizei>(kMeshCount), m_Ibo.data());
    for (std::size_t i = 0; i < kMeshCount; ++i)
    {
        const MeshData& mesh = meshes.Get(static_cast<MeshId>(i));
        glBindVertexArray(m_Vao[i]);
        glBindBuffer(GL_ARRAY_BUFFER, m_Vbo[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        // Recorded in the bound vertex array, so Draw gets the right indices by binding the mesh's
        // array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ibo[i]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, px)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, u)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, accent)));
        glEnableVertexAttribArray(kBevelAttribute);
        glVertexAttribPointer(kBevelAttribute, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, bevel)));
        glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
        for (GLuint a = 0; a < kInstanceAttributes; ++a)
        {
            glEnableVertexAttribArray(kFirstInstanceAttribute + a);
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            // It is vertex array state, so it is set for each mesh.
            glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
        }
    }
    // Unbinding keeps later element buffer bindings from altering the last mesh's array.
    glBindVertexArray(0);
}

GlMeshStore::~GlMeshStore()
{
    glDeleteVertexArrays(static_cast<GLsizei>(kMeshCount), m_Vao.data());
    glDeleteBuffers(static_cast<GLsizei>(kMeshCount), m_Vbo.data());
    glDeleteBuffers(static_cast<GLsizei>(kMeshCount), m_Ibo.data());
    glDeleteBuffers(1, &m_InstanceBuffer);
}

// `count` must cover the instances of all batches uploaded until the next call, because
// UploadInstances appends without growing the buffer.
void GlMeshStore::BeginInstances(std::size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    if (count > m_InstanceCapacity)
    {
        // Spare room avoids growing again for small increases: 100 instances reserve 100 + 50 + 64
        // = 214.
        m_InstanceCapacity = count + count / 2 + 64;
    }
    // Orphaning lets the driver hand out fresh storage instead of waiting for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    m_InstanceCursor = 0;
}

std::size_t GlMeshStore::UploadInstances(const DrawBatch& batch)
{
    // The cursor counts instances, not bytes: batches of 10 and 5 return 0 and 10 and leave it at
    // 15.
    const std::size_t first = m_InstanceCursor;
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(InstanceData)),
                    static_cast<GLsizeiptr>(batch.instances.size() * sizeof(InstanceData)), batch.instances.data());
    m_InstanceCursor += batch.instances.size();
    return first;
}

// Needs the mesh's vertex array and m_InstanceBuffer bound, since each pointer call records the
// current array buffer in the current vertex array. The attributes are four floats each, 16 bytes
// apart from the start of InstanceData.
void GlMeshStore::PointInstances(std::size_t firstInstance)
{
    const std::size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint a = 0; a < kInstanceAttributes; ++a)
    {
        glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(InstanceData)),
                              Offset(base + a * 16));
    }
}

void GlMeshStore::Draw(const DrawBatch& batch, std::size_t first, bool perObject, RenderStats& stats)
{
    const MeshData& mesh = m_Meshes.Get(batch.mesh);
    const MeshPart& part = mesh.parts[batch.part];
    const auto count = static_cast<GLsizei>(part.indexCount);
    // With an index buffer bound, GL takes this pointer as a byte offset; a part starting at index
    // 36 begins at byte 144.
    const void* indices = Offset(part.firstIndex * sizeof(std::uint32_t));
    glBindVertexArray(m_Vao[static_cast<std::size_t>(batch.mesh)]);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    const std::size_t n = batch.instances.size();
    if (perObject)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            // A plain draw reads instanced attributes at their first element, so the pointers must
            // move to each object in turn.
            PointInstances(first + i);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
        }
        stats.drawCalls += static_cast<std::int32_t>(n);
    }
    else
    {
        PointInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices, static_cast<GLsizei>(n));
        stats.drawCalls += 1;
    }
    // Counts both paths alike: 36 indices and 10 instances add 12 * 10 = 120 triangles.
    stats.triangles += static_cast<std::int64_t>(part.indexCount / 3) * static_cast<std::int64_t>(n);
}

} // namespace engine
