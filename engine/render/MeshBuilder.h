#pragma once

#include "engine/render/MeshData.h"

namespace engine
{

/// Appends faces to a MeshData. Every face is wound so that its front (the side its outward
/// direction names) is clockwise in screen space under the engine's view transform, whatever
/// order the caller lists corners in. Ownership: borrows the mesh it fills.
class MeshBuilder
{
public:
    /// Starts filling `mesh` (which may already hold geometry).
    explicit MeshBuilder(MeshData& mesh);

    /// Closes the open part and opens a new one hidden by `side`.
    void BeginPart(FaceSide side);
    /// Closes the open part and recomputes the bounds; call once at the end.
    void Finish();

    /// A flat quad of corners a, b, c, d (in order around it) whose front faces `outward`.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, float accent = 0.0f);
    /// A flat triangle whose front faces `outward`.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, float accent = 0.0f);
    /// A smooth vertex; returns its index for SmoothTriangle.
    std::uint32_t Vertex(Vector3 p, Vector3 normal, float u, float v, float accent);
    /// A triangle of smooth vertices, wound to face along their normals; skips degenerate ones.
    void SmoothTriangle(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2);

    /// A box of half extents `half` centred on `centre` with every edge bevelled by `bevel`.
    void BevelledBox(Vector3 centre, Vector3 half, float bevel, float accent = 0.0f);
    /// A latitude-longitude sphere.
    void Sphere(Vector3 centre, float radius, int rings, int segments, float accent = 0.0f);
    /// A vertical capsule from `bottom` (lowest point) of `height` and `radius`.
    void Capsule(Vector3 bottom, float radius, float height, int rings, int segments, float accent = 0.0f);
    /// A vertical cylinder centred on `centre` with flat caps.
    void Cylinder(Vector3 centre, float radius, float height, int segments, float accent = 0.0f);
    /// A part of a vertical cylinder's side between two angles (degrees, 0 = +Z, 90 = +X).
    void CylinderShell(Vector3 centre, float radius, float y0, float y1, float fromDeg, float toDeg, int segments,
                       float accent);
    /// A flat ring at height `y` facing up.
    void Ring(float y, float inner, float outer, int segments, float accent = 0.0f);

private:
    std::uint32_t PushFlat(Vector3 p, Vector3 n, float accent);
    void PushFlatFace(const Vector3* corners, int count, Vector3 n, float accent);

    MeshData& m_Mesh;
    std::uint32_t m_PartStart;
    FaceSide m_PartSide = FaceSide::Always;
};

} // namespace engine
