#include "game/ai/DestroyGroundState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void DestroyGroundState::Enter()
{
    m_AIController.SetRunAnimation(true);
    if (const std::optional<engine::Vector3> target = m_AIController.GetDestroyGroundPoint())
    {
        m_AIController.SetDestination(*target);
        return;
    }
    // The player owns no tile: nowhere to go, so the state ends on its next update.
    m_AIController.ClearDestination();
}

void DestroyGroundState::Update()
{
    if (!m_AIController.HasArrived())
    {
        return;
    }
    // A bomb dropped with no tile of the player's anywhere could hit nothing; keep it for
    // when the player has ground again.
    if (m_AIController.HasOpponentGround())
    {
        m_AIController.DropBomb();
    }
    StateMachineAI& machine = Machine();
    machine.TransitionTo(machine.runAwayFromBombState);
}
