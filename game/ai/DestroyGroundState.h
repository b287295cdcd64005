#pragma once

#include "game/ai/AIState.h"

/// Walks onto a random tile of the player's and, once there, drops a carried bomb and runs from it. With no
/// tile of the player's left it has no destination and keeps its bombs. Ownership: owned by the state
/// machine.
class DestroyGroundState : public AIState
{
public:
    /// The state of `controller`'s machine.
    explicit DestroyGroundState(AIController& controller) : AIState(controller) {}

    void Enter() override;
    void Update() override;
};
