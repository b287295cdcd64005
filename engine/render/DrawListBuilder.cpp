/*
 * Goes over the world's renderers in two passes to turn them into batched instances. The first
 * pass sets up the lighting, measures each renderer and gathers the boxes of the shadow casters;
 * after it the footprints are finished and the lattice tiles entered in the neighbour index. The
 * second pass, Emit, reads both to drop hidden tile walls and mark parts out of shadow, so it
 * cannot be merged into the first. The item list, index and footprints are members refilled by
 * each build.
 */
#include "engine/render/DrawListBuilder.h"

#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
const Material& DefaultMaterial()
{
    static const Material kDefault{};
    return kDefault;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Store(float (&dst)[4], Color c)
{
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

// A tile joins the lattice only when it stands square to the world axes with a square
// footprint; tumbling copies and stretched tiles show every face.
bool IsOnLattice(const Transform& t, Vector3 scale)
{
    const Quaternion r = t.GetRotation();
    // w is the cosine of half the turn, so this admits about half a degree. A quarter turn (w =
    // 0.707) fails although its outline is still square, because its East wall would no longer
    // face +X. The absolute value accepts q and -q, which are the same rotation.
    return std::fabs(r.w) > 0.99999f && std::fabs(scale.x - scale.z) < 1e-4f * std::fabs(scale.x) &&
           scale.x > 0.0f;
}

// Which neighbour direction hides a wall.
bool Hidden(FaceSide side, bool onLattice, const TileNeighbourIndex& index, Vector3 p, float footprint)
{
    switch (side)
    {
    case FaceSide::Always:
        return false;
    case FaceSide::Bottom:
        // Needs no neighbour lookup: the underside of a lattice tile is dropped even when the tile
        // stands alone.
        return onLattice;
    case FaceSide::East:
        return onLattice && index.HasNeighbour(p, footprint, 1, 0);
    case FaceSide::West:
        return onLattice && index.HasNeighbour(p, footprint, -1, 0);
    case FaceSide::North:
        return onLattice && index.HasNeighbour(p, footprint, 0, 1);
    case FaceSide::South:
        return onLattice && index.HasNeighbour(p, footprint, 0, -1);
    }
    return false;
}
} // namespace

void DrawListBuilder::Build(const RenderWorld& world, DrawList& out, const DrawListOptions& options)
{
    out.Clear();
    if (const DirectionalLight* light = world.GetLight())
    {
        out.light.direction = light->GetTransform().Forward().Normalized();
        out.light.color = light->color.Scaled(light->intensity);
        out.light.skyAmbient = light->skyAmbient.Scaled(light->ambientIntensity);
        out.light.groundAmbient = light->groundAmbient.Scaled(light->ambientIntensity);
        out.light.shadowStrength = light->shadowStrength;
    }
    else
    {
        // The list is reused between frames, so without a light the defaults must be written back
        // over the last light's values.
        out.light = LightData{};
    }

    const auto& renderers = world.Renderers();
    m_Items.clear();
    // Needs the light direction, so the lighting has to be settled before this.
    m_Footprints.Begin(out.light.direction);
    std::size_t tiles = 0;
    for (MeshRenderer* r : renderers)
    {
        // Runs for each renderer, caster or not, and exactly once per build: a second call would
        // count two still frames.
        const bool still = TrackStill(*r);
        const Transform& t = r->GetTransform();
        const Matrix4& m = t.LocalToWorld();
        // Column lengths are the world scale; only tiles need the rotation test on top.
        const Vector3 scale{Vector3{m.At(0, 0), m.At(1, 0), m.At(2, 0)}.Length(),
                            Vector3{m.At(0, 1), m.At(1, 1), m.At(2, 1)}.Length(),
                            Vector3{m.At(0, 2), m.At(1, 2), m.At(2, 2)}.Length()};
        const MeshData& mesh = world.Meshes().Get(r->GetMesh());
        const bool lattice = mesh.tiled && options.cullHiddenFaces && IsOnLattice(t, scale);
        const Material& mat = r->GetSharedMaterial() ? *r->GetSharedMaterial() : DefaultMaterial();
        // Blended materials cast nothing, even when the renderer asks for shadows.
        const bool casts = r->GetCastShadows() && mat.blend == BlendMode::Opaque;
        // The item points at the transform's own matrix, so transforms must stay put until the
        // last Emit of this build.
        m_Items.push_back(Item{r, &m, m.GetTranslation(), scale, lattice, still, casts});
        tiles += lattice ? 1 : 0;
        if (casts)
        {
            Vector3 lo;
            Vector3 hi;
            ShadowFootprints::WorldBox(m, mesh.boundsMin, mesh.boundsMax, lo, hi);
            m_Footprints.AddCaster(lo, hi);
        }
    }
    m_Footprints.Finish();
    m_Neighbours.Reset(tiles);
    // Every tile must be in the index before the first Emit, or a tile emitted early would miss
    // neighbours listed after it and keep walls that are hidden.
    for (const Item& item : m_Items)
    {
        if (item.onLattice)
        {
            m_Neighbours.Insert(item.position, item.scale.x);
        }
    }
    for (const Item& item : m_Items)
    {
        Emit(world, item, out, options);
    }
    out.Finish();
}

bool DrawListBuilder::TrackStill(MeshRenderer& renderer)
{
    const std::uint32_t version = renderer.GetTransform().GetVersion();
    if (version != renderer.m_DrawnVersion)
    {
        renderer.m_DrawnVersion = version;
        renderer.m_StillFrames = 0;
    }
    else if (renderer.m_StillFrames < kStillFrames)
    {
        // The count stops at kStillFrames, so it cannot overflow. A pose change sets it to 0, and
        // the 30th unchanged build after that is the first to return true.
        ++renderer.m_StillFrames;
    }
    return renderer.m_StillFrames >= kStillFrames;
}

void DrawListBuilder::Emit(const RenderWorld& world, const Item& item, DrawList& out,
                           const DrawListOptions& options) const
{
    const MeshRenderer& r = *item.renderer;
    MeshId meshId = r.GetMesh();
    if (options.tileTopsOnly && meshId == MeshId::Tile)
    {
        meshId = MeshId::TileTop;
    }
    const MeshData& mesh = world.Meshes().Get(meshId);
    const Material& mat = r.GetSharedMaterial() ? *r.GetSharedMaterial() : DefaultMaterial();
    const bool casts = item.casts;
    const Matrix4& m = *item.world;

    InstanceData proto{};
    for (int row = 0; row < 3; ++row)
    {
        float* dst = row == 0 ? proto.row0 : (row == 1 ? proto.row1 : proto.row2);
        for (int c = 0; c < 4; ++c)
        {
            dst[c] = m.At(row, c);
        }
    }
    Store(proto.color, Multiply(mat.baseColor, r.GetTint()));
    Store(proto.accent, mat.accentColor);
    Store(proto.emission, mat.emission);
    // Must follow the Store above, which puts the emission colour's alpha in this slot.
    proto.emission[3] = r.GetFlash();
    proto.params[0] = mat.specular;
    proto.params[1] = mat.damage;
    proto.params[2] = mat.checker;
    proto.params[3] = mesh.billboard ? 1.0f : 0.0f;

    BatchKey key;
    key.mesh = meshId;
    key.blend = mat.blend;
    key.castsShadow = casts;
    // Non-casters never get the still flag, which would only split their batches in two.
    key.still = casts && item.still;
    // Parts beyond kMaxParts are not drawn.
    for (std::size_t p = 0; p < mesh.parts.size() && p < DrawList::kMaxParts; ++p)
    {
        if (Hidden(mesh.parts[p].side, item.onLattice, m_Neighbours, item.position, item.scale.x))
        {
            continue;
        }
        const MeshPart& part = mesh.parts[p];
        key.part = static_cast<std::uint8_t>(p);
        key.cracked = mat.damage > 0.0f && part.facesUp;
        key.shadowFree = false;
        if (options.markShadowFree && !mesh.billboard)
        {
            Vector3 lo;
            Vector3 hi;
            ShadowFootprints::WorldBox(m, part.boundsMin, part.boundsMax, lo, hi);
            key.shadowFree = !m_Footprints.MayBeShaded(lo, hi);
        }
        // The reference is filled at once because a later Push to the same batch may move its
        // instances.
        out.Push(key) = proto;
    }
    if (casts)
    {
        // Half the diagonal of the scaled box is the sphere's radius, which holds for any
        // rotation. A 1 × 0.5 × 1 mesh at scale 2 measures 2 × 1 × 2, with diagonal 3 and radius
        // 1.5.
        const Vector3 ext = Vector3::Scale(mesh.boundsMax - mesh.boundsMin, item.scale);
        out.AddCaster(m.MultiplyPoint3x4((mesh.boundsMin + mesh.boundsMax) * 0.5f), ext.Length() * 0.5f, key.still);
    }
}

} // namespace engine
