#pragma once

#include "game/ai/AIState.h"

/// Walks to the tile destroyed earliest so that the character's ground builder can spend bricks on it; once
/// there (or out of bricks) it takes the next destroyed tile while it has bricks, else goes bombing or pauses
/// to choose. Ownership: owned by the state machine.
class BuildGroundState : public AIState
{
public:
    /// The state of `controller`'s machine.
    explicit BuildGroundState(AIController& controller) : AIState(controller) {}

    void Enter() override;
    void Update() override;
};
