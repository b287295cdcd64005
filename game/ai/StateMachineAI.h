#pragma once

#include "engine/core/Signal.h"
#include "game/ai/BuildGroundState.h"
#include "game/ai/CollectBombState.h"
#include "game/ai/CollectBrickState.h"
#include "game/ai/DestroyGroundState.h"
#include "game/ai/IState.h"
#include "game/ai/IdleState.h"
#include "game/ai/RunAwayFromBombState.h"

class AIController;

/// The opponent's decision-making: six states, one running at a time, ticked once per frame by
/// the controller. Each state gives the navigation agent one destination on entry and picks its
/// successor from inside its Update; nothing runs after a transition within that Update. One rule
/// stands above the states: a state in which the opponent has made no headway for a while (it
/// has not moved, and nothing it carries or the count of destroyed tiles has changed) gives way
/// to Idle, so an opponent that cannot reach its target or waits at an empty spawner chooses
/// again instead of waiting for ever. Ownership: owned by the AI controller; owns its states.
class StateMachineAI
{
public:
    /// A machine whose six states serve `controller`; no state runs until Initialize.
    explicit StateMachineAI(AIController& controller);
    StateMachineAI(const StateMachineAI&) = delete;
    StateMachineAI& operator=(const StateMachineAI&) = delete;

    /// The running state; null until Initialize.
    MyIntefaceState::IState* CurrentState() const { return m_CurrentState; }

    /// Makes `startingState` the running state and enters it (nothing is exited).
    void Initialize(MyIntefaceState::IState& startingState);
    /// Exits the running state, then enters `nextState` (the running state itself is exited and
    /// entered again); raises StateChanged with the new state.
    void TransitionTo(MyIntefaceState::IState& nextState);
    /// Updates the running state, or sends a state that has made no headway back to Idle.
    void Update();

    /// Raised after every transition, with the state entered.
    engine::Signal<MyIntefaceState::IState&> StateChanged;

    IdleState idleState;                       ///< pause to choose
    CollectBombState collectBombState;         ///< fetch bombs
    CollectBrickState collectBrickState;       ///< fetch bricks
    DestroyGroundState destroyGroundState;     ///< bomb the player's ground
    RunAwayFromBombState runAwayFromBombState; ///< run from the dropped bomb
    BuildGroundState buildGroundState;         ///< rebuild destroyed tiles

private:
    AIController& m_AIController;
    MyIntefaceState::IState* m_CurrentState = nullptr;
};
