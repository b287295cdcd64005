#include "game/flow/DelayState.h"

#include "engine/scene/World.h"

namespace GameFlow
{

DelayState::DelayState(engine::World& world, float delayInSeconds)
    : m_World(world), m_DelayInSeconds(delayInSeconds)
{
    SetName("DelayState");
}

engine::Task DelayState::Execute()
{
    const double start = m_World.Time().TimeAsDouble();
    // The same tolerance as timed waits, so 120 frames of 1/60 s count as the 2 s they are.
    while (m_World.Time().TimeAsDouble() - start + 1e-9 < static_cast<double>(m_DelayInSeconds))
    {
        co_await engine::NextFrame{};
    }
}

} // namespace GameFlow
