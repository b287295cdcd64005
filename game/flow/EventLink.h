#pragma once

#include "game/events/IGameEventListener.h"
#include "game/flow/ILink.h"

#include <memory>

namespace GameFlow
{

class AbstractGameEvent;

/// A link that lets the flow move on once its game event has been raised while it listened.
/// Enabling starts listening and forgets an earlier raise; disabling stops listening and
/// forgets too; Validate does not forget, so a raise heard while the state's task still runs
/// acts as soon as the task ends. Ownership: shares the event asset; names its next state
/// without owning it; leaves the event's listener list when destroyed.
class EventLink : public ILink, public IGameEventListener
{
public:
    /// A link to `nextState` waiting for `gameEvent`.
    EventLink(std::shared_ptr<AbstractGameEvent> gameEvent, IState* nextState);
    ~EventLink() override;
    EventLink(const EventLink&) = delete;
    EventLink& operator=(const EventLink&) = delete;

    bool Validate(IState*& nextState) override;
    void Enable() override;
    void Disable() override;
    void OnEventRaised() override { m_EventRaised = true; }

    /// True once the event was raised since the last Enable or Disable.
    bool EventRaised() const { return m_EventRaised; }
    /// The event waited for.
    const std::shared_ptr<AbstractGameEvent>& GameEvent() const { return m_GameEvent; }

private:
    IState* m_NextState;
    std::shared_ptr<AbstractGameEvent> m_GameEvent;
    bool m_EventRaised = false;
};

} // namespace GameFlow
