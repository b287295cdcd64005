/*
 * Runs an action on entry, waits one frame and restores normal clock speed on exit.
 */
#include "game/flow/PauseState.h"

#include "engine/scene/World.h"

namespace GameFlow
{

PauseState::PauseState(engine::World& world, std::function<void()> onPause)
    : m_World(world), m_OnPause(std::move(onPause))
{
    SetName("PauseState");
}

void PauseState::Enter()
{
    if (m_OnPause)
    {
        m_OnPause();
    }
}

engine::Task PauseState::Execute()
{
    co_await engine::NextFrame{};
}

void PauseState::Exit()
{
    engine::GameTime& time = m_World.Time();
    // Set before the fixed step, which reads the scale back: 0.02 × 1 gives 0.02 s.
    time.SetTimeScale(1.0f);
    time.SetFixedDeltaTime(kFixedStepSeconds * time.TimeScale());
}

} // namespace GameFlow
