#pragma once

namespace GameFlow
{

/// Something that hears a game event (the flow's event links, GenericGameEventListener).
class IGameEventListener
{
public:
    virtual ~IGameEventListener() = default;
    /// The event was raised.
    virtual void OnEventRaised() = 0;
};

} // namespace GameFlow
