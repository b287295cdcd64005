#include "game/events/AbstractGameEvent.h"

#include "game/events/IGameEventListener.h"

#include <algorithm>

namespace GameFlow
{

void AbstractGameEvent::AddListener(IGameEventListener* listener)
{
    if (std::find(m_EventListeners.begin(), m_EventListeners.end(), listener) == m_EventListeners.end())
    {
        m_EventListeners.push_back(listener);
    }
}

void AbstractGameEvent::RemoveListener(IGameEventListener* listener)
{
    const auto it = std::find(m_EventListeners.begin(), m_EventListeners.end(), listener);
    if (it == m_EventListeners.end())
    {
        return;
    }
    const auto index = static_cast<std::size_t>(it - m_EventListeners.begin());
    m_EventListeners.erase(it);
    // Entries below a running raise's cursor are still to be called; one of them going shifts
    // the rest down by one.
    for (std::size_t* cursor : m_Cursors)
    {
        if (index < *cursor)
        {
            --*cursor;
        }
    }
}

void AbstractGameEvent::Raise()
{
    // The walk runs down from the count at the start, so listeners appended meanwhile are not
    // reached; RemoveListener moves the cursor so that removals never skip, repeat or overrun.
    std::size_t cursor = m_EventListeners.size();
    m_Cursors.push_back(&cursor);
    struct Pop
    {
        std::vector<std::size_t*>& cursors;
        ~Pop() { cursors.pop_back(); }
    } pop{m_Cursors};
    while (cursor > 0)
    {
        --cursor;
        m_EventListeners[cursor]->OnEventRaised();
    }
    Reset();
}

} // namespace GameFlow
