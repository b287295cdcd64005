#include "game/ai/AIState.h"

#include "game/ai/AIController.h"

StateMachineAI& AIState::Machine() const
{
    return *m_AIController.AiStateMachine();
}
