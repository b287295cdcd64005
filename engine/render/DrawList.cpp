#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine
{

namespace
{
constexpr std::size_t kBlendCount = 3;
constexpr std::size_t kShadowRoles = 3; // none, moving caster, still caster

// Opaque batches run front to back as far as a fixed order allows: characters and items
// stand on the ground and hide parts of it, so drawing them first lets the depth test skip
// the ground's pixels behind them. Rings and planes lie flat on the ground at its own depth
// and must come after it.
int OpaqueOrder(MeshId mesh)
{
    switch (mesh)
    {
    case MeshId::Box:
    case MeshId::Tile:
    case MeshId::TileTop:
        return 1;
    case MeshId::Plane:
    case MeshId::Ring:
    case MeshId::Particle:
        return 2;
    default:
        return 0;
    }
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
} // namespace

DrawList::DrawList() : m_Slots(kMeshCount * kMaxParts * kBlendCount * kShadowRoles * 4)
{
    for (std::size_t slot = 0; slot < m_Slots.size(); ++slot)
    {
        const BatchKey key = KeyOf(slot);
        assert(SlotOf(key) == slot);
        DrawBatch& batch = m_Slots[slot];
        batch.mesh = key.mesh;
        batch.part = key.part;
        batch.blend = key.blend;
        batch.castsShadow = key.castsShadow;
        batch.still = key.still;
        batch.cracked = key.cracked;
        batch.shadowFree = key.shadowFree;
    }
    m_Used.reserve(m_Slots.size());
    m_Ordered.reserve(m_Slots.size());
    m_Moving.reserve(64);
}

std::size_t DrawList::SlotOf(const BatchKey& key)
{
    assert(static_cast<std::size_t>(key.mesh) < kMeshCount && key.part < kMaxParts);
    const std::size_t role = key.castsShadow ? (key.still ? 2 : 1) : 0;
    return (((static_cast<std::size_t>(key.mesh) * kMaxParts + key.part) * kBlendCount +
             static_cast<std::size_t>(key.blend)) *
                kShadowRoles +
            role) *
               4 +
           (key.cracked ? 1 : 0) + (key.shadowFree ? 2 : 0);
}

BatchKey DrawList::KeyOf(std::size_t slot)
{
    BatchKey key;
    key.cracked = slot % 2 != 0;
    key.shadowFree = slot % 4 >= 2;
    slot /= 4;
    const std::size_t role = slot % kShadowRoles;
    key.castsShadow = role != 0;
    key.still = role == 2;
    slot /= kShadowRoles;
    key.blend = static_cast<BlendMode>(slot % kBlendCount);
    slot /= kBlendCount;
    key.part = static_cast<std::uint8_t>(slot % kMaxParts);
    key.mesh = static_cast<MeshId>(slot / kMaxParts);
    return key;
}

void DrawList::Clear()
{
    for (const std::uint16_t slot : m_Used)
    {
        m_Slots[slot].instances.clear();
    }
    m_Used.clear();
    m_Ordered.clear();
    m_Moving.clear();
    m_HasCasters = m_HasStill = m_HasMoving = false;
    m_CasterMin = m_CasterMax = m_StillMin = m_StillMax = Vector3::Zero();
    m_StillSignature = 0;
}

InstanceData& DrawList::Push(const BatchKey& key)
{
    const std::size_t slot = SlotOf(key);
    DrawBatch& batch = m_Slots[slot];
    if (batch.instances.empty())
    {
        m_Used.push_back(static_cast<std::uint16_t>(slot));
    }
    return batch.instances.emplace_back();
}

void DrawList::Finish()
{
    // Slot numbers already run mesh by mesh; sorting by blend first keeps opaque batches ahead
    // of blended ones and batches of one mesh together (fewer state changes in the backend).
    std::sort(m_Used.begin(), m_Used.end(), [this](std::uint16_t a, std::uint16_t b) {
        const DrawBatch& x = m_Slots[a];
        const DrawBatch& y = m_Slots[b];
        if (x.blend != y.blend)
        {
            return x.blend < y.blend;
        }
        if (x.blend == BlendMode::Opaque && OpaqueOrder(x.mesh) != OpaqueOrder(y.mesh))
        {
            return OpaqueOrder(x.mesh) < OpaqueOrder(y.mesh);
        }
        return a < b;
    });
    m_Ordered.clear();
    for (const std::uint16_t slot : m_Used)
    {
        m_Ordered.push_back(&m_Slots[slot]);
    }
    SumStill();
}

// Each still instance adds a hash of its mesh part and matrix rows; a sum does not depend on
// the renderers' order, which changes whenever one of them leaves the render list.
void DrawList::SumStill()
{
    m_StillSignature = 0;
    m_HasMoving = false;
    std::uint64_t count = 0;
    for (const DrawBatch* b : m_Ordered)
    {
        if (!b->castsShadow)
        {
            continue;
        }
        if (!b->still)
        {
            m_HasMoving = true;
            continue;
        }
        const std::uint64_t partKey = (static_cast<std::uint64_t>(b->mesh) << 8) | b->part;
        for (const InstanceData& d : b->instances)
        {
            std::uint32_t bits[12];
            std::memcpy(bits, d.row0, sizeof(float) * 4);
            std::memcpy(bits + 4, d.row1, sizeof(float) * 4);
            std::memcpy(bits + 8, d.row2, sizeof(float) * 4);
            std::uint64_t h = partKey;
            for (const std::uint32_t v : bits)
            {
                h = Mix(h, v);
            }
            m_StillSignature += h;
            ++count;
        }
    }
    m_StillSignature = Mix(m_StillSignature, count);
}

std::size_t DrawList::InstanceCount() const
{
    std::size_t n = 0;
    for (const DrawBatch* b : m_Ordered)
    {
        n += b->instances.size();
    }
    return n;
}

void DrawList::AddCaster(Vector3 centre, float radius, bool still)
{
    const Vector3 lo = centre - Vector3{radius, radius, radius};
    const Vector3 hi = centre + Vector3{radius, radius, radius};
    m_CasterMin = m_HasCasters ? Min(m_CasterMin, lo) : lo;
    m_CasterMax = m_HasCasters ? Max(m_CasterMax, hi) : hi;
    m_HasCasters = true;
    if (!still)
    {
        m_Moving.push_back(CasterSphere{centre, radius});
    }
    if (still)
    {
        m_StillMin = m_HasStill ? Min(m_StillMin, lo) : lo;
        m_StillMax = m_HasStill ? Max(m_StillMax, hi) : hi;
        m_HasStill = true;
    }
}

} // namespace engine
