#pragma once

#include "game/flow/AbstractState.h"

#include <functional>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

/// A state shown over a halted or finished match (the pause, win and lose screens): its action
/// runs at once on entry, its task lasts one frame, and leaving it sets the time scale back to
/// 1 (and the fixed step to 0.02 s times the time scale). An action that stops the clock
/// (the pause screen's) is therefore undone on every way out. Named "PauseState".
/// Ownership: borrows the world for its clock.
class PauseState : public AbstractState
{
public:
    /// A pause running `onPause` when entered.
    PauseState(engine::World& world, std::function<void()> onPause = {});

    void Enter() override;
    engine::Task Execute() override;
    void Exit() override;

    /// Fixed (physics) step at a time scale of 1, seconds.
    static constexpr float kFixedStepSeconds = 0.02f;

private:
    engine::World& m_World;
    std::function<void()> m_OnPause;
};

} // namespace GameFlow
