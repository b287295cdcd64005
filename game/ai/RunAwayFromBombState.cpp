/*
 * Picks one destination on entry, waits until it is reached, then chooses the next state from the
 * bombs, destroyed tiles and bricks counted at that moment.
 */
#include "game/ai/RunAwayFromBombState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void RunAwayFromBombState::Enter()
{
    WalkTo(m_AIController.GetRunAwayPoint());
}

void RunAwayFromBombState::Update()
{
    if (!m_AIController.HasArrived())
    {
        return;
    }
    m_AIController.SetRunAnimation(false);
    StateMachineAI& machine = Machine();
    const std::int32_t bricks = m_AIController.GetBricksCount();
    if (m_AIController.GetBombCount() >= 1)
    {
        machine.TransitionTo(machine.destroyGroundState);
    }
    else if (m_AIController.GetEmptyGroundsCount() >= 6 && bricks >= 5)
    {
        machine.TransitionTo(machine.buildGroundState);
    }
    else if (m_AIController.GetEmptyGroundsCount() >= 6 || bricks <= 1)
    {
        machine.TransitionTo(machine.collectBrickState);
    }
    else
    {
        // Reached with no bomb, fewer than six destroyed tiles and at least two bricks.
        machine.TransitionTo(machine.idleState);
    }
}
