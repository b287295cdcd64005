#include "game/ai/CollectBrickState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void CollectBrickState::Enter()
{
    m_AIController.SetRunAnimation(true);
    m_AIController.SetDestination(m_AIController.GetBrickCollectionPoint());
}

void CollectBrickState::Update()
{
    StateMachineAI& machine = Machine();
    const bool arrived = m_AIController.HasArrived();
    if (arrived)
    {
        m_AIController.SetRunAnimation(false);
    }
    if (m_AIController.GetBricksCount() >= m_AIController.GetBrickCapacity())
    {
        if (m_AIController.SmartRoll() && m_AIController.GetBombCount() == 0)
        {
            machine.TransitionTo(machine.collectBombState);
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
    const engine::Vector3 point = m_AIController.GetBrickCollectionPoint();
    if (arrived && m_AIController.DistanceTo(point) > 0.5f && m_AIController.CanResendDestination())
    {
        m_AIController.SetDestination(point);
    }
}
