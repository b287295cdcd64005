#pragma once

#include "game/ai/AIState.h"

/// Runs to the farthest standing tile within reach after a drop; once there it bombs again while it holds
/// bombs, else rebuilds or fetches bricks by the destroyed-tile count and its bricks, or pauses to choose.
/// Ownership: owned by the state machine.
class RunAwayFromBombState : public AIState
{
public:
    /// The state of `controller`'s machine.
    explicit RunAwayFromBombState(AIController& controller) : AIState(controller) {}

    void Enter() override;
    void Update() override;
};
