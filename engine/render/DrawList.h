#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshId.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine
{

/// One drawn copy of a mesh part, laid out as the backend's per-instance vertex stream
/// (112 bytes): the object's 3×4 world matrix by rows, then the surface values.
struct InstanceData
{
    float row0[4];     ///< first row of the world matrix (x of each column, translation last)
    float row1[4];     ///< second row
    float row2[4];     ///< third row
    float color[4];    ///< base colour × tint, sRGB, alpha last
    float accent[4];   ///< accent colour, sRGB
    float emission[4]; ///< emitted rgb; w = flash of the accent faces
    float params[4];   ///< specular, damage, checker, billboard (1) or not (0)
};
static_assert(sizeof(InstanceData) == 112, "the backend uploads InstanceData as is");

/// What sorts an instance into its batch besides its mesh part.
struct BatchKey
{
    MeshId mesh = MeshId::Box;           ///< mesh drawn
    std::uint8_t part = 0;               ///< index into the mesh's parts
    BlendMode blend = BlendMode::Opaque; ///< blending
    bool castsShadow = false;            ///< drawn into the shadow map too
    bool still = false;                  ///< a caster whose pose has not changed for a while
    bool cracked = false;                ///< an upward face drawn with its material's cracks
    bool shadowFree = false;             ///< no caster's shadow can reach it (see ShadowFootprints)
};

/// Every instance of one part of one mesh with one blend mode: a single instanced draw.
struct DrawBatch
{
    MeshId mesh = MeshId::Box;            ///< mesh drawn
    std::uint8_t part = 0;                ///< index into the mesh's parts
    BlendMode blend = BlendMode::Opaque;  ///< blending
    bool castsShadow = false;             ///< drawn into the shadow map too
    bool still = false;                   ///< casters that kept still (the backend keeps their shadow)
    bool cracked = false;                 ///< drawn with cracks over its upward faces
    bool shadowFree = false;              ///< out of every caster's shadow: a backend may skip its shadow map
    std::vector<InstanceData> instances;  ///< the copies, in renderer order
};

/// The lighting of one frame.
struct LightData
{
    Vector3 direction{0.35f, -0.85f, 0.4f}; ///< unit direction the light travels (world)
    Color color{1.0f, 0.97f, 0.9f, 1.0f};   ///< direct light colour × intensity (sRGB)
    Color skyAmbient{0.34f, 0.40f, 0.5f, 1.0f};   ///< ambient from above × intensity
    Color groundAmbient{0.23f, 0.2f, 0.19f, 1.0f}; ///< ambient from below × intensity
    float shadowStrength = 0.7f;            ///< darkness of shadows, 0 to 1
};

/// A shadow caster's bounding sphere.
struct CasterSphere
{
    Vector3 centre; ///< world position
    float radius;   ///< world units
};

/// What to draw this frame, grouped into batches. Built by DrawListBuilder, read by a
/// backend. Ownership: owns its batches, whose storage is kept between frames so that a
/// steady scene rebuilds its list without touching the heap.
class DrawList
{
public:
    /// Most parts a mesh may have.
    static constexpr std::size_t kMaxParts = 6;

    DrawList();

    /// Empties every batch (keeping their storage) and resets the bounds.
    void Clear();
    /// Appends an instance to the batch of `key` and returns it to fill.
    InstanceData& Push(const BatchKey& key);
    /// Orders the non-empty batches: opaque (small movable meshes before the ground they stand
    /// on, decals after it), then transparent, then additive; sums up the still casters.
    void Finish();

    /// The non-empty batches in drawing order (valid after Finish).
    const std::vector<const DrawBatch*>& Batches() const { return m_Ordered; }
    /// Number of instances of every batch.
    std::size_t InstanceCount() const;

    /// Widens the box of shadow casters (and of the still ones, for a `still` caster) by a sphere.
    void AddCaster(Vector3 centre, float radius, bool still = false);
    /// True when some instance casts a shadow.
    bool HasCasters() const { return m_HasCasters; }
    /// Smallest corner of the shadow casters' box.
    Vector3 CasterMin() const { return m_CasterMin; }
    /// Largest corner of the shadow casters' box.
    Vector3 CasterMax() const { return m_CasterMax; }
    /// True when some caster is still.
    bool HasStillCasters() const { return m_HasStill; }
    /// Smallest corner of the still casters' box.
    Vector3 StillMin() const { return m_StillMin; }
    /// Largest corner of the still casters' box.
    Vector3 StillMax() const { return m_StillMax; }
    /// A sum over every still caster's mesh part and pose, in any order (valid after Finish):
    /// when it is unchanged, so is their shadow.
    std::uint64_t StillSignature() const { return m_StillSignature; }
    /// True when some caster moves.
    bool HasMovingCasters() const { return m_HasMoving; }
    /// The bounding sphere of every caster that is not still (a backend puts back only the
    /// parts of its shadow map they covered).
    const std::vector<CasterSphere>& MovingCasters() const { return m_Moving; }

    /// The frame's lighting.
    LightData light;

private:
    static std::size_t SlotOf(const BatchKey& key);
    static BatchKey KeyOf(std::size_t slot);
    void SumStill();

    std::vector<DrawBatch> m_Slots;
    std::vector<std::uint16_t> m_Used;
    std::vector<const DrawBatch*> m_Ordered;
    std::vector<CasterSphere> m_Moving;
    Vector3 m_CasterMin;
    Vector3 m_CasterMax;
    Vector3 m_StillMin;
    Vector3 m_StillMax;
    std::uint64_t m_StillSignature = 0;
    bool m_HasCasters = false;
    bool m_HasStill = false;
    bool m_HasMoving = false;
};

} // namespace engine
