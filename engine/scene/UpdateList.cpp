/*
 * Calls one phase method on a list of components in the order they were added. Each component's
 * slot integer holds its index in the list; Remove only blanks the entry, and the next Walk closes
 * the gaps before calling anything, so callbacks can add and remove entries during a walk.
 */
#include "engine/scene/UpdateList.h"

#include "engine/scene/Component.h"

#include <cassert>

namespace engine
{

void UpdateList::Add(Component* c, std::int32_t& slot)
{
    assert(slot < 0);
    slot = static_cast<std::int32_t>(m_Items.size());
    // The slot's address is kept so that Compact can rewrite it; the integer must stay at that
    // address while listed.
    m_Items.push_back(Item{c, &slot});
}

void UpdateList::Remove(std::int32_t& slot)
{
    if (slot < 0)
    {
        return;
    }
    Item& item = m_Items[static_cast<std::size_t>(slot)];
    item.component = nullptr;
    item.slot = nullptr;
    ++m_Holes;
    slot = -1;
}

void UpdateList::Compact()
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_Items.size(); ++i)
    {
        if (m_Items[i].component)
        {
            // Order is preserved: in [A, hole, C], C moves from index 2 to 1 and its slot becomes
            // 1.
            m_Items[out] = m_Items[i];
            *m_Items[out].slot = static_cast<std::int32_t>(out);
            ++out;
        }
    }
    m_Items.resize(out);
    m_Holes = 0;
}

void UpdateList::Walk()
{
    if (m_Holes)
    {
        Compact();
    }
    m_Walking = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_Walking};
    // Entries appended by callbacks lie beyond this count and are first called on the next walk.
    const std::size_t count = m_Items.size();
    // Index access: a callback may append and reallocate the vector.
    switch (m_Phase)
    {
    case Phase::Update:
        for (std::size_t i = 0; i < count; ++i)
        {
            if (Component* c = m_Items[i].component)
            {
                c->Update();
            }
        }
        break;
    case Phase::FixedUpdate:
        for (std::size_t i = 0; i < count; ++i)
        {
            if (Component* c = m_Items[i].component)
            {
                c->FixedUpdate();
            }
        }
        break;
    case Phase::LateUpdate:
        for (std::size_t i = 0; i < count; ++i)
        {
            if (Component* c = m_Items[i].component)
            {
                c->LateUpdate();
            }
        }
        break;
    }
}

} // namespace engine
