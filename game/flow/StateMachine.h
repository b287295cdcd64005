#pragma once

#include "engine/scene/Task.h"

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

class IState;

/// Runs the game flow: one current state at a time, one transition per frame at most. Its
/// tasks run on the world's hidden persistent task runner (engine::TaskRunner), so they
/// survive scene loads and unloads.
///
/// Frame by frame: the loop task looks at the current state only once that state's task has
/// finished; the first valid link wins; the old state is exited and its links disabled, the
/// new state is entered, its task runs up to its first wait, then its links are enabled — all
/// in that frame. A raise heard before the links are enabled (during Enter or the task's first
/// step) is forgotten by enabling them. The state handed to Run(state) is not given enabled
/// links; a first state should use unconditional links.
///
/// Ownership: a plain object (owned by the sequence manager or a test); names its states
/// without owning them; stops its tasks when destroyed.
class StateMachine
{
public:
    /// A stopped machine running its tasks in `world`.
    explicit StateMachine(engine::World& world) : m_World(world) {}
    virtual ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// The current state, or null.
    IState* CurrentState() const { return m_CurrentState; }
    /// True while the loop task runs.
    bool IsRunning() const { return m_LoopTask.IsSet(); }
    /// True while the current state's task runs.
    bool IsExecuting() const { return m_ExecuteTask.IsSet(); }

    /// Makes `state` current: a state whose task still runs is skipped (exited) first, then
    /// `state` is entered and its task started, both inside this call. Links are neither
    /// enabled nor disabled. A null state throws std::invalid_argument naming "state".
    virtual void SetCurrentState(IState* state);
    /// SetCurrentState(state), then Run().
    virtual void Run(IState* state);
    /// Starts the loop task unless it runs.
    virtual void Run();
    /// Skips a state whose task runs, stops the loop and clears the current state; nothing
    /// when the machine is not running.
    void Stop();

protected:
    /// The loop task: once per frame, moves on from a finished state through its first valid link.
    virtual engine::Task Loop();
    /// Interrupts the current state: stops its running task and exits it (nothing when its
    /// task has finished). Throws engine::FatalError "CurrentState is null!" without a state.
    void Skip();

private:
    engine::Task Play();

    engine::World& m_World;
    IState* m_CurrentState = nullptr;
    engine::TaskHandle m_ExecuteTask;
    engine::TaskHandle m_LoopTask;
    bool m_PlayLock = false;
};

} // namespace GameFlow
