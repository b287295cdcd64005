#pragma once

#include "engine/core/StringHash.h"

#include <cstdint>
#include <vector>

namespace engine
{

class Component;
class GameTime;

/// Delayed calls of a component's own operation, named so that they can be cancelled and
/// queried by name. A call fires on the first frame whose game time has reached its due time,
/// after the Update walk; calls due in the same frame fire in due-time order, then in the
/// order they were made. Disabled components still receive their calls; destroyed ones never.
class DelayedCallScheduler
{
public:
    using Method = void (Component::*)();

    explicit DelayedCallScheduler(const GameTime& time) : m_Time(time) {}

    /// Schedules `method` on `target` after `delaySeconds` of game time (negative counts as 0).
    void Schedule(Component* target, StringHash name, float delaySeconds, Method method);
    /// Cancels every pending call of `target` named `name`.
    void Cancel(const Component* target, StringHash name);
    /// Cancels every pending call of `target`.
    void CancelAll(const Component* target);
    /// True when `target` has a pending call named `name`.
    bool IsPending(const Component* target, StringHash name) const;
    /// Number of pending calls.
    std::size_t PendingCount() const { return m_Calls.size() - m_Holes; }

    /// Fires the calls that are due (called by the frame loop).
    void FireDue();

private:
    struct Call
    {
        Component* target = nullptr; // null once fired or cancelled
        Method method = nullptr;
        double due = 0.0;
        std::uint64_t sequence = 0;
        StringHash name;
    };

    const GameTime& m_Time;
    std::vector<Call> m_Calls;
    std::vector<std::size_t> m_DueScratch;
    std::uint64_t m_NextSequence = 0;
    std::size_t m_Holes = 0;
    bool m_Firing = false;
};

} // namespace engine
