#pragma once

namespace MyIntefaceState
{

/// One state of the opponent's decision-making: entered once when the machine switches to it,
/// updated once per frame while it runs, exited when the machine leaves it. A state decides
/// its own successor from inside Update. Ownership: states are plain objects owned by their
/// state machine.
class IState
{
public:
    virtual ~IState() = default;

    /// Runs when the machine switches to this state.
    virtual void Enter() = 0;
    /// Runs once per frame while this is the current state.
    virtual void Update() = 0;
    /// Runs when the machine leaves this state.
    virtual void Exit() = 0;
};

} // namespace MyIntefaceState
