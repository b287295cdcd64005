#include "game/ai/BuildGroundState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void BuildGroundState::Enter()
{
    // The tile lies in a hole of the navigation surface, so the path ends at the hole's edge,
    // within the ground builder's reach of the tile.
    WalkTo(m_AIController.GetBuildGroundPoint());
}

void BuildGroundState::Update()
{
    const std::int32_t bricks = m_AIController.GetBricksCount();
    if (!m_AIController.HasArrived() && bricks >= 1)
    {
        return;
    }
    m_AIController.SetRunAnimation(false);
    StateMachineAI& machine = Machine();
    if (bricks >= 1 && m_AIController.GetEmptyGroundsCount() >= 1)
    {
        machine.TransitionTo(machine.buildGroundState);
    }
    else if (m_AIController.GetBombCount() >= 1)
    {
        machine.TransitionTo(machine.destroyGroundState);
    }
    else
    {
        machine.TransitionTo(machine.idleState);
    }
}
