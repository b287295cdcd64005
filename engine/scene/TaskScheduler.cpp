/*
 * Drives coroutines from a vector of entries kept in start order. Start and ResumeDue both go
 * through ResumeEntry, which runs a task to its next wait or its end and then calls Kill or Finish
 * where needed. Finish resumes the waiters in turn, so these calls can nest. An ended entry stays
 * in place as a hole with id 0 until Compact removes it outside a ResumeDue pass.
 */
#include "engine/scene/TaskScheduler.h"

#include "engine/time/GameTime.h"

#include <algorithm>
#include <cassert>

namespace engine
{

TaskScheduler::~TaskScheduler()
{
    StopAll();
}

TaskScheduler::Entry* TaskScheduler::Find(std::uint64_t id)
{
    for (Entry& e : m_Entries)
    {
        if (e.id == id)
        {
            return &e;
        }
    }
    return nullptr;
}

const TaskScheduler::Entry* TaskScheduler::Find(std::uint64_t id) const
{
    for (const Entry& e : m_Entries)
    {
        if (e.id == id)
        {
            return &e;
        }
    }
    return nullptr;
}

TaskHandle TaskScheduler::Start(Component* owner, Task task)
{
    if (!task.IsValid())
    {
        return {};
    }
    CoHandle h = task.Release();
    // Ids count up from 1, which leaves 0 free to mark both an unset handle and a hole.
    const std::uint64_t id = m_NextId++;
    h.promise().scheduler = this;
    h.promise().id = id;
    m_Entries.push_back(Entry{h, owner, id, false, false});
    // A task that never waits is already finished when this returns, so the handle given back then
    // reports not running.
    ResumeEntry(id);
    return TaskHandle{id};
}

bool TaskScheduler::IsRunning(TaskHandle handle) const
{
    if (!handle.IsSet())
    {
        return false;
    }
    const Entry* e = Find(handle.id);
    return e && !e->cancelled;
}

std::size_t TaskScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                                  [](const Entry& e) { return e.id != 0 && !e.cancelled; }));
}

void TaskScheduler::ResumeEntry(std::uint64_t id)
{
    Entry* e = Find(id);
    assert(e && !e->running);
    CoHandle h = e->handle;
    // Cleared before resuming because `awaited` keeps its old id; the searches for waiters trust
    // it only while `wait` is OtherTask.
    h.promise().wait = TaskWait::None;
    e->running = true;
    h.resume();
    // Resuming may have started other tasks and grown the vector; look the entry up again.
    e = Find(id);
    assert(e);
    // Must be reset before Kill below, which merely flags an entry that is still running.
    e->running = false;
    if (e->cancelled)
    {
        Kill(id);
        return;
    }
    if (h.done())
    {
        Finish(id);
    }
}

void TaskScheduler::Finish(std::uint64_t id)
{
    Entry* e = Find(id);
    CoHandle h = e->handle;
    // The error lives in the promise, so it is copied out before destroy() frees the frame.
    std::exception_ptr error = h.promise().error;
    e->handle = {};
    // The entry becomes a hole before the frame is destroyed, so a destructor of the task's locals
    // that calls back into the scheduler no longer finds this id.
    e->id = 0;
    ++m_Holes;
    h.destroy();
    if (error)
    {
        // Tasks waiting for a failed task cannot go on meaningfully; stop them, then let the
        // failure reach the frame loop.
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
        {
            Entry& w = m_Entries[i];
            if (w.id != 0 && !w.running && w.handle.promise().wait == TaskWait::OtherTask &&
                w.handle.promise().awaited == id)
            {
                Kill(w.id);
            }
        }
        std::rethrow_exception(error);
    }
    // Wake the waiters in start order, right away, so that a chain of tasks finishes in one frame.
    m_Scratch.clear();
    for (const Entry& w : m_Entries)
    {
        if (w.id != 0 && !w.running && w.handle.promise().wait == TaskWait::OtherTask &&
            w.handle.promise().awaited == id)
        {
            m_Scratch.push_back(w.id);
        }
    }
    if (m_Scratch.empty())
    {
        return;
    }
    // Resuming a waiter can finish it and re-enter this method, which clears m_Scratch; the loop
    // therefore walks its own copy.
    const std::vector<std::uint64_t> waiters = m_Scratch; // rare path: a chain of tasks
    for (const std::uint64_t w : waiters)
    {
        // A waiter resumed earlier in this loop may have stopped this one.
        if (Find(w))
        {
            ResumeEntry(w);
        }
    }
}

void TaskScheduler::Kill(std::uint64_t id)
{
    Entry* e = Find(id);
    if (!e)
    {
        return;
    }
    // A coroutine must not be destroyed while it executes. The flag makes ResumeEntry kill it once
    // control comes back.
    if (e->running)
    {
        e->cancelled = true;
        return;
    }
    CoHandle h = e->handle;
    e->handle = {};
    e->id = 0;
    ++m_Holes;
    h.destroy();
    // Cascade to the tasks that wait for this one.
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& w = m_Entries[i];
        if (w.id != 0 && !w.running && !w.cancelled && w.handle.promise().wait == TaskWait::OtherTask &&
            w.handle.promise().awaited == id)
        {
            Kill(w.id);
        }
    }
}

void TaskScheduler::Stop(TaskHandle handle)
{
    if (handle.IsSet())
    {
        Kill(handle.id);
    }
}

void TaskScheduler::StopAllOwnedBy(const Component* owner)
{
    // Kill leaves holes instead of erasing, so the index stays valid even when it cascades to
    // other entries.
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].id != 0 && m_Entries[i].owner == owner)
        {
            Kill(m_Entries[i].id);
        }
    }
}

void TaskScheduler::StopAll()
{
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].id != 0)
        {
            Kill(m_Entries[i].id);
        }
    }
    // During a pass ResumeDue still indexes up to its saved count, so the entries must stay as
    // holes until a later Compact.
    if (m_PassDepth == 0)
    {
        m_Entries.clear();
        m_Holes = 0;
    }
}

void TaskScheduler::Compact()
{
    if (m_Holes == 0 || m_PassDepth > 0)
    {
        return;
    }
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return e.id == 0; }),
                    m_Entries.end());
    m_Holes = 0;
}

void TaskScheduler::ResumeDue()
{
    Compact();
    const std::int64_t frame = m_Time.FrameCount();
    const double now = m_Time.TimeAsDouble();
    const double realNow = m_Time.UnscaledTime();
    // Tasks started during this pass wait for the next frame: only the entries present now
    // are visited.
    const std::size_t count = m_Entries.size();
    ++m_PassDepth;
    // Finish can rethrow a task's error through the loop below. The guard lowers the depth on that
    // path too; otherwise Compact would stay disabled.
    struct PassGuard
    {
        int& depth;
        ~PassGuard() { --depth; }
    } guard{m_PassDepth};
    for (std::size_t i = 0; i < count; ++i)
    {
        Entry& e = m_Entries[i];
        if (e.id == 0 || e.running || e.cancelled)
        {
            continue;
        }
        const auto& p = e.handle.promise();
        bool due = false;
        switch (p.wait)
        {
        case TaskWait::None:
            due = true;
            break;
        case TaskWait::NextFrame:
            due = frame > p.suspendFrame;
            break;
        case TaskWait::GameSeconds:
            // The frame test makes even a wait of 0 seconds last until a later frame. The small
            // tolerance absorbs rounding, so a clock just short of a wakeTime of 11.5 still counts
            // as there.
            due = frame > p.suspendFrame && now + 1e-9 >= p.wakeTime;
            break;
        case TaskWait::RealSeconds:
            due = frame > p.suspendFrame && realNow + 1e-9 >= p.wakeTime;
            break;
        case TaskWait::OtherTask:
            // Not polled here: Finish resumes such a task, or Kill stops it, when the awaited one
            // ends.
            due = false;
            break;
        }
        if (due)
        {
            // The resumed task may start others and reallocate the vector, so `e` and `p` must not
            // be used after this call.
            ResumeEntry(e.id);
        }
    }
}

} // namespace engine
