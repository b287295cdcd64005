#include "engine/scene/ComponentCasts.h"

#include "engine/scene/Component.h"

#include <cstddef>

namespace engine
{

namespace
{
std::size_t Hash(TypeKey from, TypeKey to)
{
    const auto a = reinterpret_cast<std::uintptr_t>(from);
    const auto b = reinterpret_cast<std::uintptr_t>(to);
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (a >> 17u));
}
} // namespace

void* ComponentCasts::Cast(Component& c, TypeKey from, TypeKey to, Probe probe)
{
    if (m_Table.empty())
    {
        Grow();
    }
    Entry* e = &Find(from, to);
    if (!e->from)
    {
        // A pair met for the first time: cast once, keep where the asked part sits.
        void* found = probe(c);
        if ((m_Used + 1) * 2 > m_Table.size())
        {
            Grow();
            e = &Find(from, to);
        }
        e->from = from;
        e->to = to;
        e->offset = found ? static_cast<std::int32_t>(static_cast<char*>(found) - reinterpret_cast<char*>(&c))
                          : kNoMatch;
        ++m_Used;
    }
    return e->offset == kNoMatch ? nullptr : reinterpret_cast<char*>(&c) + e->offset;
}

ComponentCasts::Entry& ComponentCasts::Find(TypeKey from, TypeKey to)
{
    const std::size_t mask = m_Table.size() - 1;
    for (std::size_t i = Hash(from, to) & mask;; i = (i + 1) & mask)
    {
        Entry& e = m_Table[i];
        if (!e.from || (e.from == from && e.to == to))
        {
            return e;
        }
    }
}

// Room for 512 pairs before the first growth: a whole match meets about 130 (its components'
// types times the types they look for), so a table made on the world's first lookup never grows
// in the middle of one, where it would be a heap allocation in a frame.
void ComponentCasts::Grow()
{
    constexpr std::size_t kFirstSize = 1024;
    std::vector<Entry> old = std::move(m_Table);
    m_Table.assign(old.empty() ? kFirstSize : old.size() * 2, Entry{});
    for (const Entry& e : old)
    {
        if (e.from)
        {
            Find(e.from, e.to) = e;
        }
    }
}

} // namespace engine
