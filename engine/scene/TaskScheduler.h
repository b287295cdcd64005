#pragma once

#include "engine/scene/Task.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace engine
{

class Component;
class GameTime;

/// Runs the frame tasks of one world. Ownership: owns the coroutine frame of every started
/// task until it finishes or is stopped. A task belongs to a component and is stopped when
/// that component is disabled or destroyed. Resumption happens once per frame, after the
/// Update walk, in start order; a task waiting for another resumes right when that one ends.
class TaskScheduler
{
public:
    explicit TaskScheduler(const GameTime& time) : m_Time(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Starts `task` for `owner`; it runs at once up to its first wait. Returns its handle
    /// (none for an empty task). An exception escaping the task propagates to the caller.
    TaskHandle Start(Component* owner, Task task);
    /// Stops a running task (and the tasks waiting for it); an unset or finished handle is
    /// ignored. A task may stop itself: it ends at its next wait.
    void Stop(TaskHandle handle);
    /// Stops every task owned by `owner`.
    void StopAllOwnedBy(const Component* owner);
    /// True while the task runs (started, not finished, not stopped).
    bool IsRunning(TaskHandle handle) const;
    /// Number of running tasks.
    std::size_t RunningCount() const;

    /// Resumes every task whose wait is over (called by the frame loop).
    void ResumeDue();
    /// Stops every task (world teardown).
    void StopAll();

    /// Current frame and clocks for awaiters.
    const GameTime& Time() const { return m_Time; }

private:
    using CoHandle = std::coroutine_handle<Task::promise_type>;
    struct Entry
    {
        CoHandle handle;
        const Component* owner = nullptr;
        std::uint64_t id = 0;
        bool running = false;   // inside resume() right now
        bool cancelled = false; // stop requested while running
    };

    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    void ResumeEntry(std::uint64_t id);
    void Finish(std::uint64_t id);
    void Kill(std::uint64_t id);
    void Compact();

    const GameTime& m_Time;
    std::vector<Entry> m_Entries;
    std::vector<std::uint64_t> m_Scratch;
    std::uint64_t m_NextId = 1;
    std::size_t m_Holes = 0;
    int m_PassDepth = 0;
};

} // namespace engine
