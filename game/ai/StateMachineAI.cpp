/*
 * Passes each frame to the one current state, unless the controller reports no headway; then Idle
 * is entered and no state is updated that frame.
 */
#include "game/ai/StateMachineAI.h"

#include "game/ai/AIController.h"

StateMachineAI::StateMachineAI(AIController& controller)
    : idleState(controller), collectBombState(controller), collectBrickState(controller),
      destroyGroundState(controller), runAwayFromBombState(controller), buildGroundState(controller),
      m_AIController(controller)
{
}

void StateMachineAI::Initialize(MyIntefaceState::IState& startingState)
{
    m_CurrentState = &startingState;
    m_AIController.ResetProgressWatch();
    startingState.Enter();
}

void StateMachineAI::TransitionTo(MyIntefaceState::IState& nextState)
{
    if (m_CurrentState)
    {
        m_CurrentState->Exit();
    }
    // Set before Enter, so code run by Enter or by a StateChanged listener already sees the new
    // state as CurrentState.
    m_CurrentState = &nextState;
    nextState.Enter();
    StateChanged.Raise(nextState);
}

void StateMachineAI::Update()
{
    if (!m_CurrentState)
    {
        return;
    }
    if (m_AIController.IsStuck())
    {
        // Waiting longer would not change anything: choose afresh from Idle.
        m_AIController.ResetProgressWatch();
        TransitionTo(idleState);
        return;
    }
    m_CurrentState->Update();
}
