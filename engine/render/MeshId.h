#pragma once

#include <cstdint>
#include <string_view>

namespace engine
{

/// The meshes every renderer knows, generated in code at start. Sizes are in world units; each
/// mesh's origin is where game code expects to place it (feet of a character, top centre of a
/// tile, centre of a brick).
enum class MeshId : std::uint8_t
{
    Box,      ///< unit cube centred on the origin
    Tile,     ///< 1×1 ground tile with a bevelled top at y = 0, 0.6 deep; hidden walls culled
    TileTop,  ///< the top face of a tile alone (a flat 1×1 quad at y = 0)
    Capsule,  ///< character body: radius 0.35, 1.2 tall, feet at the origin, visor toward +Z
    Brick,    ///< bevelled brick 0.5 × 0.22 × 0.26, centred on the origin
    Bomb,     ///< round bomb of radius 0.28 resting on the origin, fuse cap on top (accent)
    Particle, ///< camera-facing unit quad with a soft round disc (billboard)
    Sphere,   ///< unit-diameter sphere centred on the origin
    Cylinder, ///< unit-diameter cylinder, 1 tall, centred on the origin
    Plane,    ///< 1×1 quad at y = 0 facing up
    Ring,     ///< flat ring at y = 0, outer radius 0.5, inner radius 0.4, facing up
    Limb,     ///< arm or leg: capsule of radius 0.1 hanging 0.42 down from its joint at the origin
    Count
};

/// Number of mesh ids.
inline constexpr std::size_t kMeshCount = static_cast<std::size_t>(MeshId::Count);

/// The mesh's name as written in data files ("Tile", "Capsule" …).
std::string_view MeshName(MeshId id);
/// The id named `name`, or MeshId::Count when no mesh has that name.
MeshId MeshFromName(std::string_view name);

} // namespace engine
