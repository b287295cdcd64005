/*
 * Latches a raise of its event until the next Enable or Disable, so the flow can poll Validate at
 * its own pace. Enable and Disable dereference the event without a check, so it must not be empty.
 */
#include "game/flow/EventLink.h"

#include "game/events/AbstractGameEvent.h"

#include <cassert>

namespace GameFlow
{

EventLink::EventLink(std::shared_ptr<AbstractGameEvent> gameEvent, IState* nextState)
    : m_NextState(nextState), m_GameEvent(std::move(gameEvent))
{
    assert(m_GameEvent && "an event link needs its game event");
}

// The event is shared and may outlive this link, so the raw listener pointer has to be withdrawn
// here.
EventLink::~EventLink()
{
    if (m_GameEvent)
    {
        m_GameEvent->RemoveListener(this);
    }
}

bool EventLink::Validate(IState*& nextState)
{
    nextState = m_EventRaised ? m_NextState : nullptr;
    return m_EventRaised;
}

void EventLink::Enable()
{
    m_GameEvent->AddListener(this);
    m_EventRaised = false;
}

void EventLink::Disable()
{
    m_GameEvent->RemoveListener(this);
    m_EventRaised = false;
}

} // namespace GameFlow
