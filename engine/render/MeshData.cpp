/*
 * Fits a mesh's axis-aligned box to its vertex positions in one pass.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

namespace engine
{

void MeshData::ComputeBounds()
{
    if (vertices.empty())
    {
        boundsMin = boundsMax = Vector3::Zero();
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of boxes lying away from it.
    boundsMin = boundsMax = Vector3{vertices[0].px, vertices[0].py, vertices[0].pz};
    for (const MeshVertex& v : vertices)
    {
        boundsMin = {std::min(boundsMin.x, v.px), std::min(boundsMin.y, v.py), std::min(boundsMin.z, v.pz)};
        boundsMax = {std::max(boundsMax.x, v.px), std::max(boundsMax.y, v.py), std::max(boundsMax.z, v.pz)};
    }
}

} // namespace engine
