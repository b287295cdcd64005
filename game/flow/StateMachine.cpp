/*
 * Drives the states through two tasks: Loop polls the links of a finished state, while Play enters
 * a state, starts its task and waits for it. They share m_ExecuteTask, set while a state's task
 * runs, and m_PlayLock, held from Enter until Exit. Loop releases the lock before SetCurrentState,
 * because Play returns at once while it is held.
 */
#include "game/flow/StateMachine.h"

#include "engine/core/FatalError.h"
#include "engine/scene/TaskRunner.h"
#include "engine/scene/World.h"
#include "game/flow/IState.h"

#include <stdexcept>

namespace GameFlow
{

StateMachine::~StateMachine()
{
    // The scheduler ignores handles it no longer knows, so this is safe after a shutdown too.
    m_World.Tasks().Stop(m_LoopTask);
    m_World.Tasks().Stop(m_ExecuteTask);
}

void StateMachine::SetCurrentState(IState* state)
{
    if (!state)
    {
        throw std::invalid_argument("StateMachine::SetCurrentState: argument \"state\" is null");
    }
    if (m_CurrentState && m_ExecuteTask.IsSet())
    {
        Skip();
    }
    m_CurrentState = state;
    engine::TaskRunner::Get(m_World).StartTask(Play());
}

void StateMachine::Run(IState* state)
{
    SetCurrentState(state);
    Run();
}

void StateMachine::Run()
{
    if (IsRunning())
    {
        return;
    }
    m_LoopTask = engine::TaskRunner::Get(m_World).StartTask(Loop());
}

void StateMachine::Stop()
{
    if (!IsRunning())
    {
        return;
    }
    if (m_CurrentState && m_ExecuteTask.IsSet())
    {
        Skip();
    }
    engine::TaskRunner::Get(m_World).StopTask(m_LoopTask);
    m_CurrentState = nullptr;
}

void StateMachine::Skip()
{
    if (!m_CurrentState)
    {
        throw engine::FatalError("CurrentState is null!");
    }
    if (!m_ExecuteTask.IsSet())
    {
        return; // a finished state keeps its lock until the loop leaves it
    }
    engine::TaskRunner::Get(m_World).StopTask(m_ExecuteTask);
    m_CurrentState->Exit();
    m_ExecuteTask = {};
    m_PlayLock = false;
}

engine::Task StateMachine::Play()
{
    if (m_PlayLock)
    {
        co_return;
    }
    m_PlayLock = true;
    m_CurrentState->Enter();
    m_ExecuteTask = engine::TaskRunner::Get(m_World).StartTask(m_CurrentState->Execute());
    co_await engine::WaitForTask{m_ExecuteTask};
    // Clearing the handle is what tells Loop that the state has finished and its links may be
    // read.
    m_ExecuteTask = {};
}

engine::Task StateMachine::Loop()
{
    for (;;)
    {
        if (m_CurrentState && !m_ExecuteTask.IsSet())
        {
            IState* next = nullptr;
            if (m_CurrentState->ValidateLinks(next))
            {
                // An open lock means Skip has already exited this state, so Exit is not called
                // twice.
                if (m_PlayLock)
                {
                    m_CurrentState->Exit();
                    m_PlayLock = false;
                }
                // SetCurrentState replaces m_CurrentState: the call before it reaches the old
                // state, the one after it the new.
                m_CurrentState->DisableLinks();
                SetCurrentState(next);
                m_CurrentState->EnableLinks();
            }
        }
        co_await engine::NextFrame{};
    }
}

} // namespace GameFlow
