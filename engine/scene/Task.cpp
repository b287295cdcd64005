/*
 * Each await_suspend here writes into the coroutine's promise what the task waits for and the
 * frame it suspended on; TaskScheduler::ResumeDue reads these fields later to decide whether the
 * task is due.
 */
#include "engine/scene/Task.h"

#include "engine/scene/TaskScheduler.h"
#include "engine/time/GameTime.h"

namespace engine
{

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
{
    auto& p = h.promise();
    p.wait = TaskWait::NextFrame;
    p.suspendFrame = p.scheduler->Time().FrameCount();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
{
    auto& p = h.promise();
    p.wait = TaskWait::GameSeconds;
    p.suspendFrame = p.scheduler->Time().FrameCount();
    // The target is absolute: 1.5 seconds requested at game time 10.0 gives a wakeTime of 11.5.
    p.wakeTime = p.scheduler->Time().TimeAsDouble() + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
{
    auto& p = h.promise();
    p.wait = TaskWait::RealSeconds;
    p.suspendFrame = p.scheduler->Time().FrameCount();
    p.wakeTime = static_cast<double>(p.scheduler->Time().UnscaledTime()) + static_cast<double>(seconds);
}

bool WaitForTask::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
{
    auto& p = h.promise();
    // Returning false resumes the caller at once. Suspending on an ended task would leave nothing
    // to wake it, since waiters are resumed only when the awaited task finishes.
    if (!p.scheduler->IsRunning(task))
    {
        return false;
    }
    p.wait = TaskWait::OtherTask;
    p.awaited = task.id;
    return true;
}

} // namespace engine
