/*
 * Leaves on its first update: six destroyed tiles are enough to choose bricks, while five still
 * choose bombs.
 */
#include "game/ai/IdleState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void IdleState::Enter()
{
    m_AIController.SetRunAnimation(false);
}

void IdleState::Update()
{
    StateMachineAI& machine = Machine();
    if (m_AIController.GetEmptyGroundsCount() >= 6)
    {
        machine.TransitionTo(machine.collectBrickState);
        return;
    }
    machine.TransitionTo(machine.collectBombState);
}
