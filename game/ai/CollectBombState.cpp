#include "game/ai/CollectBombState.h"

#include "game/ai/AIController.h"
#include "game/ai/StateMachineAI.h"

void CollectBombState::Enter()
{
    WalkTo(m_AIController.GetBombCollectionPoint());
}

void CollectBombState::Update()
{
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
            Machine().TransitionTo(Machine().collectBrickState);
            return;
        }
        SetOutToWork();
        return;
    }
    // The character picks bombs up by itself inside its area.
    KeepHeadingFor(m_AIController.GetBombCollectionPoint(), arrived);
}
