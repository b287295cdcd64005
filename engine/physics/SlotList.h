#pragma once

#include <vector>

namespace engine
{

/// Takes a free slot of a vector kept with a free list: the most recently freed one, else a
/// new default-constructed element at the end. Returns its index. Used by the physics tables
/// whose ids must stay stable while other entries come and go.
template <typename Index, typename T>
Index TakeSlot(std::vector<T>& items, std::vector<Index>& freeSlots)
{
    if (!freeSlots.empty())
    {
        const Index slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    items.emplace_back();
    // Every slot may come back at once: the free list keeps room for all of them, so handing a
    // slot back never allocates.
    if (freeSlots.capacity() < items.capacity())
    {
        freeSlots.reserve(items.capacity());
    }
    return static_cast<Index>(items.size() - 1);
}

} // namespace engine
