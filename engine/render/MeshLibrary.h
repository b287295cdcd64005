#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/MeshId.h"

#include <array>

namespace engine
{

/// Every mesh of MeshId, generated once in code. Ownership: owns its meshes; immutable after
/// construction, so one library can be shared by the render model and any backend.
class MeshLibrary
{
public:
    /// Generates every mesh (a few thousand vertices in all).
    MeshLibrary();

    /// The mesh of `id`.
    const MeshData& Get(MeshId id) const { return m_Meshes[static_cast<std::size_t>(id)]; }

    /// Depth of the tile mesh below its top face (world units).
    static constexpr float kTileDepth = 0.6f;
    /// Width of the bevel the shader draws round the tile's top (world units).
    static constexpr float kTileBevel = 0.08f;

private:
    std::array<MeshData, kMeshCount> m_Meshes;
};

} // namespace engine
