/*
 * Builds mesh geometry from two kinds of face. Flat faces pass through PushFlatFace, which gives
 * each face its own vertices and so hard edges; curved surfaces lay down a grid with Vertex and
 * join it with SmoothTriangle, sharing vertices so that shading runs across them. Both kinds
 * correct the winding themselves, so the shape methods need not track corner order. Indices added
 * since the last BeginPart form the open part, which becomes a MeshPart only when the next
 * BeginPart or Finish closes it.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine
{

namespace
{
// Surface coordinates of a flat face point: the horizontal plane for faces that look up or
// down, the vertical extent for walls. Only the tile top and the particle read them.
void FlatUv(Vector3 p, Vector3 n, float& u, float& v)
{
    if (std::fabs(n.y) > 0.5f)
    {
        // Maps a unit square centred on the origin to 0 to 1: x = -0.5 gives u = 0 and x = 0.5
        // gives u = 1.
        u = p.x + 0.5f;
        v = p.z + 0.5f;
    }
    else
    {
        u = (std::fabs(n.x) > std::fabs(n.z) ? p.z : p.x) + 0.5f;
        // Runs downwards from the origin: y = 0 gives v = 0 and y = -1 gives v = 1.
        v = -p.y;
    }
}
} // namespace

// Starting at the current index count keeps geometry the mesh already holds out of the first part.
MeshBuilder::MeshBuilder(MeshData& mesh) : m_Mesh(mesh), m_PartStart(static_cast<std::uint32_t>(mesh.indices.size()))
{
}

void MeshBuilder::BeginPart(FaceSide side)
{
    const auto end = static_cast<std::uint32_t>(m_Mesh.indices.size());
    // An open part without indices is dropped, so calling this before adding any face leaves no
    // empty part behind.
    if (end > m_PartStart)
    {
        MeshPart part;
        part.firstIndex = m_PartStart;
        part.indexCount = end - m_PartStart;
        // The closed part takes the side given when it was opened; the `side` argument is for the
        // part that starts now.
        part.side = m_PartSide;
        // The box starts inside out so that the first vertex sets both corners.
        part.boundsMin = {1e30f, 1e30f, 1e30f};
        part.boundsMax = {-1e30f, -1e30f, -1e30f};
        for (std::uint32_t i = m_PartStart; i < end; ++i)
        {
            const MeshVertex& v = m_Mesh.vertices[m_Mesh.indices[i]];
            // One vertex is enough to mark the part. The limit lies just below 0.7071, the upward
            // share of a 45 degree bevel's normal, so top edge bevels count as facing up too.
            part.facesUp = part.facesUp || v.ny > 0.7f;
            part.bevelled = part.bevelled || v.bevel > 0.0f;
            part.boundsMin = {std::min(part.boundsMin.x, v.px), std::min(part.boundsMin.y, v.py),
                              std::min(part.boundsMin.z, v.pz)};
            part.boundsMax = {std::max(part.boundsMax.x, v.px), std::max(part.boundsMax.y, v.py),
                              std::max(part.boundsMax.z, v.pz)};
        }
        m_Mesh.parts.push_back(part);
    }
    m_PartStart = end;
    m_PartSide = side;
}

void MeshBuilder::Finish()
{
    // Called only to close the last part; the one it opens stays empty.
    BeginPart(FaceSide::Always);
    m_Mesh.ComputeBounds();
}

std::uint32_t MeshBuilder::PushFlat(Vector3 p, Vector3 n, float accent)
{
    MeshVertex v{p.x, p.y, p.z, n.x, n.y, n.z, 0, 0, accent};
    FlatUv(p, n, v.u, v.v);
    m_Mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(m_Mesh.vertices.size() - 1);
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, float accent)
{
    Vector3 n = Vector3::Cross(b - a, c - a);
    // When a, b and c lie on one line or two of them coincide, the other half of the quad supplies
    // the normal.
    if (n.LengthSquared() < 1e-12f)
    {
        n = Vector3::Cross(c - a, d - a);
    }
    if (Vector3::Dot(n, outward) < 0.0f)
    {
        // Swapping the two corners next to a reverses the direction but still goes around the
        // outline; swapping b and c would make the quad cross itself. The normal is turned with it
        // so that lighting matches the winding.
        std::swap(b, d);
        n = -n;
    }
    const Vector3 corners[4] = {a, b, c, d};
    PushFlatFace(corners, 4, n.Normalized(), accent);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, float accent)
{
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(n, outward) < 0.0f)
    {
        std::swap(b, c);
        n = -n;
    }
    const Vector3 corners[3] = {a, b, c};
    PushFlatFace(corners, 3, n.Normalized(), accent);
}

// Corners must already be wound and form a convex outline, since the fan would spill outside a
// hollow one.
void MeshBuilder::PushFlatFace(const Vector3* corners, int count, Vector3 n, float accent)
{
    const std::uint32_t first = PushFlat(corners[0], n, accent);
    for (int i = 1; i < count; ++i)
    {
        PushFlat(corners[i], n, accent);
    }
    // A fan from the first corner: one triangle for three corners, two for four.
    for (int i = 1; i + 1 < count; ++i)
    {
        // With first = 8 and four corners this adds 8, 9, 10 and then 8, 10, 11.
        m_Mesh.indices.insert(m_Mesh.indices.end(),
                              {first, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1)});
    }
}

// The normal may have any length; it is normalised here.
std::uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 normal, float u, float v, float accent)
{
    const Vector3 n = normal.Normalized();
    m_Mesh.vertices.push_back(MeshVertex{p.x, p.y, p.z, n.x, n.y, n.z, u, v, accent});
    return static_cast<std::uint32_t>(m_Mesh.vertices.size() - 1);
}

void MeshBuilder::SmoothTriangle(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2)
{
    const MeshVertex& a = m_Mesh.vertices[i0];
    const MeshVertex& b = m_Mesh.vertices[i1];
    const MeshVertex& c = m_Mesh.vertices[i2];
    const Vector3 pa{a.px, a.py, a.pz};
    const Vector3 cross = Vector3::Cross(Vector3{b.px, b.py, b.pz} - pa, Vector3{c.px, c.py, c.pz} - pa);
    // The cross product is twice the area in length, so triangles under about 5e-8 square units
    // are dropped. Sphere and Capsule rely on this at their poles, where a whole row of vertices
    // falls on one point.
    if (cross.LengthSquared() < 1e-14f)
    {
        return;
    }
    // The sum is left unnormalised because only the sign of its dot product with the face normal
    // matters.
    const Vector3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
    if (Vector3::Dot(cross, n) < 0.0f)
    {
        std::swap(i1, i2);
    }
    m_Mesh.indices.insert(m_Mesh.indices.end(), {i0, i1, i2});
}

void MeshBuilder::BevelledBox(Vector3 centre, Vector3 half, float bevel, float accent)
{
    const float h[3] = {half.x, half.y, half.z};
    // The bevel should not exceed the smallest half extent, or the inner extents turn negative and
    // the faces fold over. With half = 0.5 and bevel = 0.1 each face lies at ±0.5 and spans ±0.4.
    const float in[3] = {half.x - bevel, half.y - bevel, half.z - bevel};
    auto point = [&](const float (&c)[3]) { return centre + Vector3{c[0], c[1], c[2]}; };
    // Faces: axis i at ±h, the two other axes spanning the inner extent.
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        for (const float s : {-1.0f, 1.0f})
        {
            Vector3 corners[4];
            const float sj[4] = {-1, -1, 1, 1};
            const float sk[4] = {-1, 1, 1, -1};
            for (int q = 0; q < 4; ++q)
            {
                float c[3];
                c[i] = s * h[i];
                c[j] = sj[q] * in[j];
                c[k] = sk[q] * in[k];
                corners[q] = point(c);
            }
            // Corners 0 and 2 are opposite, so their sum less twice the centre points from the
            // box's centre through the middle of the face.
            Quad(corners[0], corners[1], corners[2], corners[3], corners[0] + corners[2] - centre * 2.0f, accent);
        }
    }
    // Without a bevel the faces already meet, and the strips and corner triangles below would have
    // no area.
    if (bevel <= 0.0f)
    {
        return;
    }
    // Edge bevels between the faces of axes i and j, running along axis k.
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        for (const float si : {-1.0f, 1.0f})
        {
            for (const float sj : {-1.0f, 1.0f})
            {
                Vector3 corners[4];
                const float sk[4] = {-1, 1, 1, -1};
                for (int q = 0; q < 4; ++q)
                {
                    // The first two corners lie on the face of axis i, the last two on that of
                    // axis j. For half = 0.5, bevel = 0.1, i = x and both signs positive they are
                    // (0.5, 0.4, ∓0.4) and then (0.4, 0.5, ±0.4), which goes around the strip.
                    const bool onI = q < 2;
                    float c[3];
                    c[i] = si * (onI ? h[i] : in[i]);
                    c[j] = sj * (onI ? in[j] : h[j]);
                    c[k] = sk[q] * in[k];
                    corners[q] = point(c);
                }
                Quad(corners[0], corners[1], corners[2], corners[3], corners[0] + corners[2] - centre * 2.0f, accent);
            }
        }
    }
    // Corner triangles.
    for (const float sx : {-1.0f, 1.0f})
    {
        for (const float sy : {-1.0f, 1.0f})
        {
            for (const float sz : {-1.0f, 1.0f})
            {
                // Each point is the nearest corner of one of the three faces that meet here, so
                // the triangle closes the gap left between the three edge strips.
                const Vector3 a = centre + Vector3{sx * h[0], sy * in[1], sz * in[2]};
                const Vector3 b = centre + Vector3{sx * in[0], sy * h[1], sz * in[2]};
                const Vector3 c = centre + Vector3{sx * in[0], sy * in[1], sz * h[2]};
                Triangle(a, b, c, Vector3{sx, sy, sz}, accent);
            }
        }
    }
}

// Rows run from the top pole (theta = 0) to the bottom one, and columns start at +Z. `rings` and
// `segments` must be above zero, as both are divisors.
void MeshBuilder::Sphere(Vector3 centre, float radius, int rings, int segments, float accent)
{
    const auto base = static_cast<std::uint32_t>(m_Mesh.vertices.size());
    for (int r = 0; r <= rings; ++r)
    {
        const float theta = math::kPi * static_cast<float>(r) / static_cast<float>(rings);
        // One column more than there are segments: the last repeats the first one's position with
        // u = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s)
        {
            const float phi = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            Vertex(centre + n * radius, n, static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rings), accent);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
    {
        for (int s = 0; s < segments; ++s)
        {
            // With base = 0, 12 segments (row = 13), r = 1 and s = 2, a is 15 and the cell becomes
            // 15, 28, 29 and 15, 29, 16.
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            SmoothTriangle(a, a + row, a + row + 1);
            SmoothTriangle(a, a + row + 1, a + 1);
        }
    }
}

void MeshBuilder::Capsule(Vector3 bottom, float radius, float height, int rings, int segments, float accent)
{
    // Rings: the top hemisphere, then the bottom one; the straight middle joins their equators.
    const int half = rings / 2;
    // A height below the diameter gives no straight part, and the result is a full sphere taller
    // than asked. Height 1.8 with radius 0.4 leaves 1.0. At zero the two equator rows coincide and
    // SmoothTriangle drops the cells between them.
    const float straight = std::fmax(0.0f, height - 2.0f * radius);
    const auto base = static_cast<std::uint32_t>(m_Mesh.vertices.size());
    int rowCount = 0;
    for (int r = 0; r <= rings + 1; ++r)
    {
        // The middle ring is used twice, first at the upper hemisphere's height and then at the
        // lower one's. With 8 rings, rows 4 and 5 are both ring 4, at 90 degrees. `rings` should
        // be even, because with an odd count the repeated ring misses the equator.
        const int ring = r <= half ? r : r - 1;
        const float theta = math::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float lift = r <= half ? radius + straight : radius;
        for (int s = 0; s <= segments; ++s)
        {
            const float phi = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            const Vector3 p = bottom + Vector3{0, lift, 0} + n * radius;
            // Here v grows with height, from 0 at the bottom to 1 at the top, the reverse of
            // Sphere. `height` must not be zero.
            Vertex(p, n, static_cast<float>(s) / static_cast<float>(segments), (p.y - bottom.y) / height, accent);
        }
        ++rowCount;
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rowCount; ++r)
    {
        for (int s = 0; s < segments; ++s)
        {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            SmoothTriangle(a, a + row, a + row + 1);
            SmoothTriangle(a, a + row + 1, a + 1);
        }
    }
}

void MeshBuilder::Cylinder(Vector3 centre, float radius, float height, int segments, float accent)
{
    // The side has its own smooth vertices and the caps below add flat ones, which keeps the rim a
    // hard edge.
    CylinderShell(centre, radius, -height * 0.5f, height * 0.5f, 0.0f, 360.0f, segments, accent);
    for (const float s : {-1.0f, 1.0f})
    {
        const Vector3 capCentre = centre + Vector3{0, s * height * 0.5f, 0};
        for (int i = 0; i < segments; ++i)
        {
            const float a0 = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2.0f * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Triangle(capCentre, capCentre + Vector3{std::sin(a0), 0, std::cos(a0)} * radius,
                     capCentre + Vector3{std::sin(a1), 0, std::cos(a1)} * radius, Vector3{0, s, 0}, accent);
        }
    }
}

// The angles may cover any arc, and y0 and y1 may come in either order, because SmoothTriangle
// winds by the outward normals. No caps are added.
void MeshBuilder::CylinderShell(Vector3 centre, float radius, float y0, float y1, float fromDeg, float toDeg,
                                int segments, float accent)
{
    const auto base = static_cast<std::uint32_t>(m_Mesh.vertices.size());
    for (int s = 0; s <= segments; ++s)
    {
        const float t = static_cast<float>(s) / static_cast<float>(segments);
        const float a = (fromDeg + (toDeg - fromDeg) * t) * math::kDegToRad;
        const Vector3 n{std::sin(a), 0, std::cos(a)};
        Vertex(centre + n * radius + Vector3{0, y0, 0}, n, t, 1.0f, accent);
        Vertex(centre + n * radius + Vector3{0, y1, 0}, n, t, 0.0f, accent);
    }
    for (int s = 0; s < segments; ++s)
    {
        // Each step adds two vertices, the y0 one at an even offset and the y1 one after it. For s
        // = 1 and base = 0 the cell is 2, 3, 5 and 2, 5, 4.
        const std::uint32_t a = base + static_cast<std::uint32_t>(s) * 2;
        SmoothTriangle(a, a + 1, a + 3);
        SmoothTriangle(a, a + 3, a + 2);
    }
}

void MeshBuilder::Ring(float y, float inner, float outer, int segments, float accent)
{
    for (int i = 0; i < segments; ++i)
    {
        const float a0 = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)};
        const Vector3 d1{std::sin(a1), 0, std::cos(a1)};
        const Vector3 up{0, y, 0};
        // The ring is centred on the mesh's Y axis. With `inner` at zero corners a and d coincide,
        // and each quad shrinks to one visible triangle of a full disc.
        Quad(up + d0 * inner, up + d0 * outer, up + d1 * outer, up + d1 * inner, Vector3::Up(), accent);
    }
}

} // namespace engine
