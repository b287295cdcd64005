#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>

namespace engine
{

namespace
{
constexpr std::size_t kBlendCount = 3;
} // namespace

DrawList::DrawList() : m_Slots(kMeshCount * kMaxParts * kBlendCount * 2)
{
    for (std::size_t m = 0; m < kMeshCount; ++m)
    {
        for (std::size_t p = 0; p < kMaxParts; ++p)
        {
            for (std::size_t b = 0; b < kBlendCount; ++b)
            {
                for (std::size_t s = 0; s < 2; ++s)
                {
                    DrawBatch& batch = m_Slots[SlotOf(static_cast<MeshId>(m), static_cast<std::uint8_t>(p),
                                                      static_cast<BlendMode>(b), s != 0)];
                    batch.mesh = static_cast<MeshId>(m);
                    batch.part = static_cast<std::uint8_t>(p);
                    batch.blend = static_cast<BlendMode>(b);
                    batch.castsShadow = s != 0;
                }
            }
        }
    }
    m_Used.reserve(m_Slots.size());
    m_Ordered.reserve(m_Slots.size());
}

std::size_t DrawList::SlotOf(MeshId mesh, std::uint8_t part, BlendMode blend, bool castsShadow)
{
    assert(static_cast<std::size_t>(mesh) < kMeshCount && part < kMaxParts);
    return ((static_cast<std::size_t>(mesh) * kMaxParts + part) * kBlendCount + static_cast<std::size_t>(blend)) * 2 +
           (castsShadow ? 1 : 0);
}

void DrawList::Clear()
{
    for (const std::uint16_t slot : m_Used)
    {
        m_Slots[slot].instances.clear();
    }
    m_Used.clear();
    m_Ordered.clear();
    m_HasCasters = false;
    m_CasterMin = m_CasterMax = Vector3::Zero();
}

InstanceData& DrawList::Push(MeshId mesh, std::uint8_t part, BlendMode blend, bool castsShadow)
{
    const std::size_t slot = SlotOf(mesh, part, blend, castsShadow);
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
        return a < b;
    });
    m_Ordered.clear();
    for (const std::uint16_t slot : m_Used)
    {
        m_Ordered.push_back(&m_Slots[slot]);
    }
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

void DrawList::AddCaster(Vector3 centre, float radius)
{
    const Vector3 lo = centre - Vector3{radius, radius, radius};
    const Vector3 hi = centre + Vector3{radius, radius, radius};
    if (!m_HasCasters)
    {
        m_CasterMin = lo;
        m_CasterMax = hi;
        m_HasCasters = true;
        return;
    }
    m_CasterMin = {std::min(m_CasterMin.x, lo.x), std::min(m_CasterMin.y, lo.y), std::min(m_CasterMin.z, lo.z)};
    m_CasterMax = {std::max(m_CasterMax.x, hi.x), std::max(m_CasterMax.y, hi.y), std::max(m_CasterMax.z, hi.z)};
}

} // namespace engine
