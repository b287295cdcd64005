#pragma once

#include "game/flow/AbstractState.h"

#include <functional>

namespace GameFlow
{

/// A state whose task waits one frame, then runs its action (when set) and ends. Actions that
/// raise game events belong here: one frame after entry the state's links already listen.
class State : public AbstractState
{
public:
    /// A state running `onExecute` one frame after it is entered.
    explicit State(std::function<void()> onExecute = {}) : m_OnExecute(std::move(onExecute)) {}

    engine::Task Execute() override;

private:
    std::function<void()> m_OnExecute;
};

} // namespace GameFlow
