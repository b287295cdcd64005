#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"

namespace engine
{

namespace
{
constexpr std::string_view kNames[kMeshCount] = {"Box",    "Tile",   "TileTop",  "Capsule", "Brick", "Bomb",
                                                 "Particle", "Sphere", "Cylinder", "Plane",   "Ring", "Limb"};

// The tile's faces are grouped by the neighbour that can hide them: the top always shows,
// each wall only where no tile stands beside it, the underside only off the lattice. A field
// then costs two triangles a tile plus its outline, whatever its size. The bevel round the top
// is drawn by the shader from the top's surface coordinates rather than built from triangles:
// seen from above it looks the same and keeps a tile as cheap as a flat quad.
void BuildTile(MeshData& mesh)
{
    MeshBuilder b(mesh);
    const float h = 0.5f;
    const float bottom = -MeshLibrary::kTileDepth;
    b.BeginPart(FaceSide::Always);
    b.Quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, Vector3::Up());
    for (std::size_t i = mesh.vertices.size() - 4; i < mesh.vertices.size(); ++i)
    {
        mesh.vertices[i].bevel = MeshLibrary::kTileBevel;
    }
    b.BeginPart(FaceSide::East);
    b.Quad({h, 0, -h}, {h, 0, h}, {h, bottom, h}, {h, bottom, -h}, Vector3::Right());
    b.BeginPart(FaceSide::West);
    b.Quad({-h, 0, -h}, {-h, 0, h}, {-h, bottom, h}, {-h, bottom, -h}, -Vector3::Right());
    b.BeginPart(FaceSide::North);
    b.Quad({-h, 0, h}, {h, 0, h}, {h, bottom, h}, {-h, bottom, h}, Vector3::Forward());
    b.BeginPart(FaceSide::South);
    b.Quad({-h, 0, -h}, {h, 0, -h}, {h, bottom, -h}, {-h, bottom, -h}, -Vector3::Forward());
    b.BeginPart(FaceSide::Bottom);
    b.Quad({-h, bottom, -h}, {-h, bottom, h}, {h, bottom, h}, {h, bottom, -h}, Vector3::Down());
    b.Finish();
    mesh.tiled = true;
}

void BuildTileTop(MeshData& mesh)
{
    MeshBuilder b(mesh);
    b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Vector3::Up());
    b.Finish();
}

void BuildCapsule(MeshData& mesh)
{
    MeshBuilder b(mesh);
    b.Capsule(Vector3::Zero(), 0.35f, 1.2f, 16, 24);
    // Goggles: a band standing slightly proud of the body on its front, in the accent colour.
    b.CylinderShell(Vector3::Zero(), 0.365f, 0.78f, 0.96f, -55.0f, 55.0f, 10, 1.0f);
    b.Finish();
}

void BuildBomb(MeshData& mesh)
{
    MeshBuilder b(mesh);
    const float r = 0.28f;
    b.Sphere({0, r, 0}, r, 12, 18);
    b.Cylinder({0, 2 * r + 0.02f, 0}, 0.08f, 0.09f, 12, 0.35f);
    b.Cylinder({0, 2 * r + 0.1f, 0}, 0.025f, 0.1f, 6, 1.0f);
    b.Finish();
}

void BuildParticle(MeshData& mesh)
{
    MeshBuilder b(mesh);
    const std::uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, -Vector3::Forward(), 0, 0, 0);
    const std::uint32_t i1 = b.Vertex({-0.5f, 0.5f, 0}, -Vector3::Forward(), 0, 1, 0);
    const std::uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, -Vector3::Forward(), 1, 1, 0);
    const std::uint32_t i3 = b.Vertex({0.5f, -0.5f, 0}, -Vector3::Forward(), 1, 0, 0);
    b.SmoothTriangle(i0, i1, i2);
    b.SmoothTriangle(i0, i2, i3);
    b.Finish();
    mesh.billboard = true;
}

void BuildPlane(MeshData& mesh)
{
    MeshBuilder b(mesh);
    b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Vector3::Up());
    b.Finish();
}
} // namespace

std::string_view MeshName(MeshId id)
{
    const auto i = static_cast<std::size_t>(id);
    return i < kMeshCount ? kNames[i] : std::string_view{};
}

MeshId MeshFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kMeshCount; ++i)
    {
        if (kNames[i] == name)
        {
            return static_cast<MeshId>(i);
        }
    }
    return MeshId::Count;
}

MeshLibrary::MeshLibrary()
{
    auto at = [this](MeshId id) -> MeshData& { return m_Meshes[static_cast<std::size_t>(id)]; };
    {
        MeshBuilder b(at(MeshId::Box));
        b.BevelledBox(Vector3::Zero(), {0.5f, 0.5f, 0.5f}, 0.04f);
        b.Finish();
    }
    BuildTile(at(MeshId::Tile));
    BuildTileTop(at(MeshId::TileTop));
    BuildCapsule(at(MeshId::Capsule));
    {
        MeshBuilder b(at(MeshId::Brick));
        b.BevelledBox(Vector3::Zero(), {0.25f, 0.11f, 0.13f}, 0.035f);
        b.Finish();
    }
    BuildBomb(at(MeshId::Bomb));
    BuildParticle(at(MeshId::Particle));
    {
        MeshBuilder b(at(MeshId::Sphere));
        b.Sphere(Vector3::Zero(), 0.5f, 12, 18);
        b.Finish();
    }
    {
        MeshBuilder b(at(MeshId::Cylinder));
        b.Cylinder(Vector3::Zero(), 0.5f, 1.0f, 20);
        b.Finish();
    }
    BuildPlane(at(MeshId::Plane));
    {
        MeshBuilder b(at(MeshId::Ring));
        b.Ring(0.0f, 0.4f, 0.5f, 40);
        b.Finish();
    }
    {
        MeshBuilder b(at(MeshId::Limb));
        b.Capsule({0, -0.42f, 0}, 0.1f, 0.42f, 8, 12);
        b.Finish();
    }
}

} // namespace engine
