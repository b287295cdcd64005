/*
 * Tracks which slot pairs touch from step to step and reports the differences. A step runs Begin,
 * Add for each contact, then Commit, which merges the new sorted keys with the current ones. A new
 * pair stays undelivered until MarkDelivered, and only delivered pairs are reported when they end.
 * Since m_Current stays sorted by key, it can be merged and binary searched.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>

namespace engine
{

void TriggerPairs::Add(std::uint32_t a, std::uint32_t b)
{
    // Duplicates and either slot order are fine: (7, 3) and (3, 7) give the same key, and Commit
    // removes repeats.
    m_Next.push_back(Key(a, b));
}

void TriggerPairs::Commit(std::vector<Change>& changes)
{
    changes.clear();
    std::sort(m_Next.begin(), m_Next.end());
    m_Next.erase(std::unique(m_Next.begin(), m_Next.end()), m_Next.end());
    m_Merged.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    auto split = [](std::uint64_t key, bool enter)
    {
        return Change{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xffffffffu),
                      enter};
    };
    // Marks where the next ended contact is inserted, which keeps all ended ones ahead of the new
    // ones.
    std::size_t firstEnter = 0;
    while (i < m_Current.size() || j < m_Next.size())
    {
        // The pair is only in the old list, so it ended. With 1-2 delivered, 1-4 undelivered and
        // only 1-3 found now, the changes are 1-2 ended and 1-3 entered; 1-4 vanishes silently.
        if (j == m_Next.size() || (i < m_Current.size() && m_Current[i].key < m_Next[j]))
        {
            if (m_Current[i].delivered)
            {
                changes.insert(changes.begin() + static_cast<std::ptrdiff_t>(firstEnter),
                               split(m_Current[i].key, false));
                ++firstEnter;
            }
            ++i;
        }
        else if (i == m_Current.size() || m_Next[j] < m_Current[i].key)
        {
            m_Merged.push_back(Pair{m_Next[j], false});
            changes.push_back(split(m_Next[j], true));
            ++j;
        }
        else
        {
            m_Merged.push_back(m_Current[i]);
            // A contact found again but never announced (its enter was dropped) is new again.
            if (!m_Current[i].delivered)
            {
                changes.push_back(split(m_Next[j], true));
            }
            ++i;
            ++j;
        }
    }
    m_Current.swap(m_Merged);
}

bool TriggerPairs::MarkDelivered(std::uint32_t a, std::uint32_t b)
{
    const std::uint64_t key = Key(a, b);
    const auto it = std::lower_bound(m_Current.begin(), m_Current.end(), key,
                                     [](const Pair& p, std::uint64_t k) { return p.key < k; });
    if (it == m_Current.end() || it->key != key || it->delivered)
    {
        return false;
    }
    it->delivered = true;
    return true;
}

void TriggerPairs::RemoveSlot(std::uint32_t slot, std::vector<std::uint32_t>& announced)
{
    announced.clear();
    std::size_t out = 0;
    // Compacts in place and keeps the order, which the search in MarkDelivered and the merge in
    // Commit need.
    for (const Pair& p : m_Current)
    {
        const auto a = static_cast<std::uint32_t>(p.key >> 32);
        const auto b = static_cast<std::uint32_t>(p.key & 0xffffffffu);
        if (a == slot || b == slot)
        {
            if (p.delivered)
            {
                announced.push_back(a == slot ? b : a);
            }
            continue;
        }
        m_Current[out++] = p;
    }
    m_Current.resize(out);
}

} // namespace engine
