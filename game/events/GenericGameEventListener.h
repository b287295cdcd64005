#pragma once

#include "game/events/AbstractGameEvent.h"
#include "game/events/IGameEventListener.h"

#include <functional>
#include <memory>

namespace GameFlow
{

/// A listener embedded as a field of a component: the component sets EventHandler and calls
/// Subscribe when enabled and Unsubscribe when disabled. Ownership: owned by its component;
/// it removes itself from its event when destroyed, so a forgotten Unsubscribe cannot leave a
/// dangling listener behind.
class GenericGameEventListener : public IGameEventListener
{
public:
    GenericGameEventListener() = default;
    ~GenericGameEventListener() override;
    GenericGameEventListener(const GenericGameEventListener&) = delete;
    GenericGameEventListener& operator=(const GenericGameEventListener&) = delete;

    std::shared_ptr<AbstractGameEvent> m_Event; ///< the event heard (authored)
    std::function<void()> EventHandler;         ///< called on each raise, when set

    /// Adds this listener to m_Event.
    void Subscribe();
    /// Removes this listener from m_Event.
    void Unsubscribe();
    /// Calls EventHandler when set.
    void OnEventRaised() override;

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("m_Event", m_Event);
    }
};

} // namespace GameFlow
