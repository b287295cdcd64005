#pragma once

#include "game/ai/AIState.h"

/// Pauses to choose: the run animation stops, and on its first update it sets out to fetch bricks when six or
/// more tiles lie destroyed, else bombs. Ownership: owned by the state machine.
class IdleState : public AIState
{
public:
    /// The state of `controller`'s machine.
    explicit IdleState(AIController& controller) : AIState(controller) {}

    void Enter() override;
    void Update() override;
};
