/*
 * Sends the opponent for bricks, then polls the carried count each update until it can pick the
 * next job.
 */
#include "game/ai/CollectBrickState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void CollectBrickState::Enter()
{
    WalkTo(m_AIController.GetBrickCollectionPoint());
}

void CollectBrickState::Update()
{
    const bool arrived = m_AIController.HasArrived();
    if (arrived)
    {
        m_AIController.SetRunAnimation(false);
    }
    if (m_AIController.GetBricksCount() >= m_AIController.GetBrickCapacity())
    {
        // The roll comes first, so it uses up a random draw even when a bomb is already carried.
        if (m_AIController.SmartRoll() && m_AIController.GetBombCount() == 0)
        {
            Machine().TransitionTo(Machine().collectBombState);
            return;
        }
        SetOutToWork();
        return;
    }
    KeepHeadingFor(m_AIController.GetBrickCollectionPoint(), arrived);
}
