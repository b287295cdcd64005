/*
 * Answers neighbour queries from an open-addressed hash table keyed by snapped position and size.
 * Reset must run before the first Insert, with a count that covers the tiles to come. Insert and
 * Contains probe forward from the same hash until they meet the key or a free slot, and
 * HasNeighbour looks up a tile's own key shifted by one footprint.
 */
#include "engine/render/TileNeighbourIndex.h"

#include <cmath>

namespace engine
{

namespace
{
constexpr float kSteps = 16.0f; // lattice snapping steps per footprint
}

void TileNeighbourIndex::Reset(std::size_t count)
{
    std::size_t capacity = 16;
    // At least half the slots stay free for this many tiles, which is what ends the probe loops.
    // The power-of-two size lets m_Mask stand in for a modulo; 20 tiles need 64 slots.
    while (capacity < count * 2)
    {
        capacity *= 2;
    }
    if (m_Slots.size() < capacity)
    {
        m_Slots.resize(capacity);
    }
    for (Slot& s : m_Slots)
    {
        s.used = false;
    }
    m_Mask = m_Slots.size() - 1;
}

TileNeighbourIndex::Key TileNeighbourIndex::MakeKey(Vector3 position, float footprint)
{
    const float step = footprint / kSteps;
    return Key{static_cast<std::int32_t>(std::lround(position.x / step)),
               static_cast<std::int32_t>(std::lround(position.y / step)),
               static_cast<std::int32_t>(std::lround(position.z / step)),
               static_cast<std::int32_t>(std::lround(footprint * 1024.0f))};
}

std::size_t TileNeighbourIndex::Hash(const Key& k)
{
    std::uint64_t h = static_cast<std::uint32_t>(k.x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint32_t>(k.z) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(k.y) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(k.size) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void TileNeighbourIndex::Insert(Vector3 position, float footprint)
{
    const Key key = MakeKey(position, footprint);
    for (std::size_t i = Hash(key) & m_Mask;; i = (i + 1) & m_Mask)
    {
        Slot& s = m_Slots[i];
        if (!s.used)
        {
            s.key = key;
            s.used = true;
            return;
        }
        if (s.key == key)
        {
            return;
        }
    }
}

bool TileNeighbourIndex::Contains(const Key& k) const
{
    if (m_Slots.empty())
    {
        return false;
    }
    for (std::size_t i = Hash(k) & m_Mask;; i = (i + 1) & m_Mask)
    {
        const Slot& s = m_Slots[i];
        if (!s.used)
        {
            return false;
        }
        if (s.key == k)
        {
            return true;
        }
    }
}

bool TileNeighbourIndex::HasNeighbour(Vector3 position, float footprint, int dx, int dz) const
{
    Key k = MakeKey(position, footprint);
    // One footprint is kSteps lattice steps. At footprint 2 a step is 0.125, so x = 3 has key 24,
    // and dx = 1 asks for 40, which is x = 5.
    k.x += dx * static_cast<std::int32_t>(kSteps);
    k.z += dz * static_cast<std::int32_t>(kSteps);
    return Contains(k);
}

} // namespace engine
