#pragma once

#include "engine/assets/Asset.h"

#include <cstddef>
#include <vector>

namespace GameFlow
{

class IGameEventListener;

/// A signal that moves the game flow (continue, back, win, lose, pause), shared as an asset.
/// Raise calls the listeners from the most recently added to the first, then Reset. Listeners
/// add and remove themselves; each is held at most once. Ownership: a data asset; it does not
/// own its listeners, which must remove themselves before they go.
class AbstractGameEvent : public engine::Asset
{
public:
    /// Appends `listener` unless it is already listed.
    void AddListener(IGameEventListener* listener);
    /// Removes `listener` when listed.
    void RemoveListener(IGameEventListener* listener);
    /// Calls every listener listed when the raise began, last added first, then Reset. A
    /// listener added meanwhile waits for the next raise; one removed meanwhile and not yet
    /// reached is not called; none is called twice.
    void Raise();
    /// Returns the event's own state to its construction value after each raise.
    virtual void Reset() = 0;

    /// The listeners in registration order.
    const std::vector<IGameEventListener*>& Listeners() const { return m_EventListeners; }

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive&)
    {
    }

protected:
    AbstractGameEvent() = default;

private:
    std::vector<IGameEventListener*> m_EventListeners;
    std::vector<std::size_t*> m_Cursors; // next index of each running raise (raises may nest)
};

} // namespace GameFlow
