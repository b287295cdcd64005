#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// One vertex of a generated mesh: 40 bytes, uploaded as is.
struct MeshVertex
{
    float px = 0, py = 0, pz = 0; ///< position in mesh space (world units)
    float nx = 0, ny = 1, nz = 0; ///< unit normal
    float u = 0, v = 0;           ///< surface coordinates in [0, 1] (tile top, particle disc)
    float accent = 0;             ///< 0 takes the material's base colour, 1 its accent colour
    float bevel = 0;              ///< width (in u, v units) of the bevel the shader draws round a top face, 0 for none
};

/// Which neighbour hides a part of a mesh. Tile meshes split their faces by side so that a
/// face pressed against a neighbouring tile is never submitted.
enum class FaceSide : std::uint8_t
{
    Always, ///< always drawn
    East,   ///< +X side: hidden by a tile one footprint to +X
    West,   ///< -X side
    North,  ///< +Z side
    South,  ///< -Z side
    Bottom, ///< underside: drawn only for tiles off the lattice (falling, tumbling)
};

/// A contiguous range of a mesh's index buffer drawn together.
struct MeshPart
{
    std::uint32_t firstIndex = 0; ///< first index of the range
    std::uint32_t indexCount = 0; ///< number of indices (three per triangle)
    FaceSide side = FaceSide::Always; ///< the neighbour that hides it
    bool bevelled = false;            ///< some vertex has a shader-drawn bevel
    bool facesUp = false;             ///< some vertex normal points up (more than 0.7), where cracks show
    Vector3 boundsMin;                ///< smallest corner of the part's vertices' box (mesh space)
    Vector3 boundsMax;                ///< largest corner of the part's vertices' box
};

/// Triangle geometry with its parts. Ownership: a value; the mesh library keeps one per id.
struct MeshData
{
    std::vector<MeshVertex> vertices;  ///< vertex array
    std::vector<std::uint32_t> indices; ///< triangle list, clockwise seen from the front
    std::vector<MeshPart> parts;       ///< ranges of `indices`, at least one
    Vector3 boundsMin;                 ///< smallest corner of the vertices' box
    Vector3 boundsMax;                 ///< largest corner of the vertices' box
    bool billboard = false;            ///< drawn facing the camera (x right, y up)
    bool tiled = false;                ///< takes part in neighbour culling (has side parts)

    /// Number of triangles of every part together.
    std::uint32_t TriangleCount() const { return static_cast<std::uint32_t>(indices.size() / 3); }
    /// Recomputes boundsMin/boundsMax from the vertices.
    void ComputeBounds();
};

} // namespace engine
