/*
 * Keeps delayed calls in one unsorted vector and fires the due ones by due time. Cancelled and
 * fired entries stay behind as holes with a null target, so indices remain valid during a firing
 * pass. FireDue removes the holes once its pass is over.
 */
#include "engine/scene/DelayedCallScheduler.h"

#include "engine/scene/Component.h"
#include "engine/time/GameTime.h"

#include <algorithm>

namespace engine
{

void DelayedCallScheduler::Schedule(Component* target, StringHash name, float delaySeconds, Method method)
{
    // A NaN delay also fails this comparison and becomes 0.
    const double delay = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
    m_Calls.push_back(Call{target, method, m_Time.TimeAsDouble() + delay, m_NextSequence++, name});
}

void DelayedCallScheduler::Cancel(const Component* target, StringHash name)
{
    for (Call& c : m_Calls)
    {
        if (c.target == target && c.name == name)
        {
            c.target = nullptr;
            ++m_Holes;
        }
    }
}

void DelayedCallScheduler::CancelAll(const Component* target)
{
    for (Call& c : m_Calls)
    {
        if (c.target == target)
        {
            c.target = nullptr;
            ++m_Holes;
        }
    }
}

bool DelayedCallScheduler::IsPending(const Component* target, StringHash name) const
{
    return std::any_of(m_Calls.begin(), m_Calls.end(),
                       [&](const Call& c) { return c.target == target && c.name == name; });
}

void DelayedCallScheduler::FireDue()
{
    if (m_Firing)
    {
        return;
    }
    // The small tolerance lets a call fire on time when rounding leaves its due time just above
    // the clock.
    const double now = m_Time.TimeAsDouble() + 1e-9;
    m_DueScratch.clear();
    for (std::size_t i = 0; i < m_Calls.size(); ++i)
    {
        if (m_Calls[i].target && m_Calls[i].due <= now)
        {
            m_DueScratch.push_back(i);
        }
    }
    std::sort(m_DueScratch.begin(), m_DueScratch.end(), [this](std::size_t a, std::size_t b) {
        // Equal due times fall back to the sequence number, because std::sort alone does not keep
        // insertion order.
        const Call& x = m_Calls[a];
        const Call& y = m_Calls[b];
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    m_Firing = true;
    // Clears the flag even if a call throws; otherwise every later FireDue would return at once.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_Firing};
    for (const std::size_t i : m_DueScratch)
    {
        // Calls scheduled by a firing call go to the end of the vector and wait for the next
        // frame; earlier entries keep their indices.
        Call& c = m_Calls[i];
        if (!c.target)
        {
            continue; // cancelled by an earlier call in this pass
        }
        // Copied out and marked as a hole before the call, because the method may schedule again
        // and reallocate the vector, leaving c dangling.
        Component* target = c.target;
        const Method method = c.method;
        c.target = nullptr;
        ++m_Holes;
        (target->*method)();
    }
    // Compacts only when holes are both numerous and the majority: 40 holes among 70 entries are
    // removed, 40 among 90 stay.
    if (m_Holes > 32 && m_Holes * 2 > m_Calls.size())
    {
        m_Calls.erase(std::remove_if(m_Calls.begin(), m_Calls.end(), [](const Call& c) { return !c.target; }),
                      m_Calls.end());
        m_Holes = 0;
    }
    else if (m_Holes == m_Calls.size())
    {
        m_Calls.clear();
        m_Holes = 0;
    }
}

} // namespace engine
