#include "game/ai/DestroyGroundState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void DestroyGroundState::Enter()
{
    // With no tile of the player's there is nowhere to go: the state ends on its next update.
    WalkTo(m_AIController.GetDestroyGroundPoint());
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
