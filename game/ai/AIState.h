#pragma once

#include "engine/core/Vector3.h"
#include "game/ai/IState.h"

#include <optional>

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
    /// Switches the run on and gives the agent `target`; with none, clears its destination (it
    /// then counts as arrived where it stands).
    void WalkTo(std::optional<engine::Vector3> target);
    /// A collecting state's wait: once arrived more than 0.5 units short of `point`, asks for it
    /// again (at most every resend interval, since an unreachable point gives the same partial
    /// path each time).
    void KeepHeadingFor(engine::Vector3 point, bool arrived);
    /// Sets out to work: to BuildGround when four or more tiles lie destroyed, else DestroyGround.
    void SetOutToWork();

    AIController& m_AIController; ///< the controller this state acts through
};
