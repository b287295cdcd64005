/*
 * Gives the AI states their shared steps, which act through the controller: steering its
 * navigation agent, or switching its state machine to the next job.
 */
#include "game/ai/AIState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

StateMachineAI& AIState::Machine() const
{
    return *m_AIController.AiStateMachine();
}

void AIState::WalkTo(std::optional<engine::Vector3> target)
{
    m_AIController.SetRunAnimation(true);
    if (target)
    {
        m_AIController.SetDestination(*target);
        return;
    }
    m_AIController.ClearDestination();
}

void AIState::KeepHeadingFor(engine::Vector3 point, bool arrived)
{
    if (arrived && m_AIController.DistanceTo(point) > 0.5f && m_AIController.CanResendDestination())
    {
        m_AIController.SetDestination(point);
    }
}

void AIState::SetOutToWork()
{
    StateMachineAI& machine = Machine();
    // With 4 tiles destroyed but 0 bricks it still goes building; BuildGroundState's next update
    // then moves on to bombing or Idle.
    if (m_AIController.GetEmptyGroundsCount() >= 4)
    {
        machine.TransitionTo(machine.buildGroundState);
        return;
    }
    machine.TransitionTo(machine.destroyGroundState);
}
