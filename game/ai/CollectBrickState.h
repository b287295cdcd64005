#pragma once

#include "game/ai/AIState.h"

/// Walks to the brick collection point and waits until the back is full; then, on a successful smart roll and
/// without a bomb, fetches a bomb first, else rebuilds (four or more destroyed tiles) or goes bombing.
/// Ownership: owned by the state machine.
class CollectBrickState : public AIState
{
public:
    /// The state of `controller`'s machine.
    explicit CollectBrickState(AIController& controller) : AIState(controller) {}

    void Enter() override;
    void Update() override;
};
