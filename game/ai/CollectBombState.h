#pragma once

#include "game/ai/AIState.h"

/// Walks to the bomb collection point and waits there until the character has picked up a bomb; then, on a
/// successful smart roll and with four bricks or fewer, fetches bricks first, else rebuilds (four or more
/// destroyed tiles) or goes bombing. Ownership: owned by the state machine.
class CollectBombState : public AIState
{
public:
    /// The state of `controller`'s machine.
    explicit CollectBombState(AIController& controller) : AIState(controller) {}

    void Enter() override;
    void Update() override;
};
