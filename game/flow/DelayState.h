#pragma once

#include "game/flow/AbstractState.h"

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

/// A state whose task ends once `m_DelayInSeconds` of game time have passed since it began
/// (tested before the first wait, so a delay of 0 or less ends in the frame it starts). Named
/// "DelayState". Ownership: borrows the world for its clock.
class DelayState : public AbstractState
{
public:
    /// A delay of `delayInSeconds` game seconds on the clock of `world`.
    DelayState(engine::World& world, float delayInSeconds);

    engine::Task Execute() override;

private:
    engine::World& m_World;
    float m_DelayInSeconds;
};

} // namespace GameFlow
