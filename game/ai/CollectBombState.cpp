#include "game/ai/CollectBombState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void CollectBombState::Enter()
{
    m_AIController.SetRunAnimation(true);
    m_AIController.SetDestination(m_AIController.GetBombCollectionPoint());
}

void CollectBombState::Update()
{
    StateMachineAI& machine = Machine();
    const bool arrived = m_AIController.HasArrived();
    if (arrived)
    {
        m_AIController.SetRunAnimation(false);
    }
    if (m_AIController.GetBombCount() >= 1)
    {
        // The roll comes first; the bricks are counted only after it succeeded.
        if (m_AIController.SmartRoll() && m_AIController.GetBricksCount() <= 4)
        {
            machine.TransitionTo(machine.collectBrickState);
        }
        else if (m_AIController.GetEmptyGroundsCount() >= 4)
        {
            machine.TransitionTo(machine.buildGroundState);
        }
        else
        {
            machine.TransitionTo(machine.destroyGroundState);
        }
        return;
    }
    // Stopped short of the point: ask again (not more often than the resend interval, since
    // an unreachable point gives the same partial path each time).
    const engine::Vector3 point = m_AIController.GetBombCollectionPoint();
    if (arrived && m_AIController.DistanceTo(point) > 0.5f && m_AIController.CanResendDestination())
    {
        m_AIController.SetDestination(point);
    }
}
