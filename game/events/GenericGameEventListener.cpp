/*
 * Forwards a raised event to a settable callback, adding and removing itself on m_Event.
 */
#include "game/events/GenericGameEventListener.h"

#include <cassert>

namespace GameFlow
{

GenericGameEventListener::~GenericGameEventListener()
{
    // Harmless after Unsubscribe: RemoveListener ignores a listener that is not listed.
    if (m_Event)
    {
        m_Event->RemoveListener(this);
    }
}

void GenericGameEventListener::Subscribe()
{
    assert(m_Event && "a game event listener subscribes to an authored event");
    // With NDEBUG the assert vanishes, and a missing event makes this a no-op.
    if (m_Event)
    {
        m_Event->AddListener(this);
    }
}

void GenericGameEventListener::Unsubscribe()
{
    if (m_Event)
    {
        m_Event->RemoveListener(this);
    }
}

void GenericGameEventListener::OnEventRaised()
{
    if (EventHandler)
    {
        EventHandler();
    }
}

} // namespace GameFlow
