#pragma once

#include "engine/core/FramePool.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine
{

class TaskScheduler;

/// Names a started frame task; 0 means none. Handles stay safe after the task ends.
struct TaskHandle
{
    std::uint64_t id = 0; ///< scheduler-wide id, 0 for none
    /// True when the handle names some task (running or not).
    bool IsSet() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

/// What a suspended task waits for.
enum class TaskWait : std::uint8_t
{
    None,         ///< ready (just started or resumed)
    NextFrame,    ///< the next frame's task phase
    GameSeconds,  ///< game time reaching `wakeTime`
    RealSeconds,  ///< unscaled time reaching `wakeTime`
    OtherTask,    ///< another task finishing or being stopped
};

/// A frame task: a C++20 coroutine that runs inside the frame loop and resumes on a later
/// frame. Write `Task Fuse() { co_await WaitForSeconds{1.5f}; Explode(); }` and start it with
/// Component::StartTask. Ownership: the Task object owns the coroutine frame until it is
/// handed to the scheduler, which then owns it until the task ends or is stopped. Frames come
/// from FramePool, so tasks started in steady state do not reach the heap.
class Task
{
public:
    struct promise_type
    {
        TaskScheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        TaskWait wait = TaskWait::None;
        double wakeTime = 0.0;
        std::int64_t suspendFrame = 0;
        std::uint64_t awaited = 0;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { FramePool::Release(p, size); }
    };

    Task() = default;
    Task(Task&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Task& operator=(Task&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    /// True when the task holds a coroutine that has not been handed to a scheduler.
    bool IsValid() const { return static_cast<bool>(m_Handle); }

private:
    friend class TaskScheduler;
    explicit Task(std::coroutine_handle<promise_type> h) : m_Handle(h) {}
    void Reset()
    {
        if (m_Handle)
        {
            m_Handle.destroy();
            m_Handle = {};
        }
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_Handle, {}); }

    std::coroutine_handle<promise_type> m_Handle;
};

/// Suspends the task until the next frame.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends the task for `seconds` of game (scaled) time; resumes on the first later frame
/// whose game time has reached the target.
struct WaitForSeconds
{
    float seconds = 0.0f; ///< game seconds to wait
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends the task for `seconds` of real (unscaled) time.
struct WaitForSecondsRealtime
{
    float seconds = 0.0f; ///< real seconds to wait
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends the task until another task has finished; continues at once when that task has
/// already ended. A task waiting for a task that is stopped is stopped with it.
struct WaitForTask
{
    TaskHandle task; ///< the task to wait for
    bool await_ready() const noexcept { return !task.IsSet(); }
    bool await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
