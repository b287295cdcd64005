#pragma once

#include "game/ai/IState.h"

class AIController;
class StateMachineAI;

/// What the opponent's six states share: the controller they serve (everything a state tests
/// is asked anew from it each frame; a state keeps no data of its own between frames) and an
/// Exit that does nothing. Ownership: owned by the state machine, which the controller owns,
/// so the controller outlives every state.
class AIState : public MyIntefaceState::IState
{
public:
    /// Leaving a state has nothing to undo.
    void Exit() override {}

protected:
    /// A state serving `controller`.
    explicit AIState(AIController& controller) : m_AIController(controller) {}

    /// The machine that runs this state (the controller's).
    StateMachineAI& Machine() const;

    AIController& m_AIController; ///< the controller this state acts through
};
