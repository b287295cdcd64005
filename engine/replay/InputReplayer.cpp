/*
 * Drives a fresh world through a recorded log and stops at the first hash mismatch. StepFrame
 * injects, ticks and compares, while Run repeats it until Done.
 */
#include "engine/replay/InputReplayer.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

#include <cassert>

namespace engine
{

InputReplayer::InputReplayer(World& world, const InputLog& log, StateHashFunction hash)
    : m_World(world), m_Log(log), m_Hash(std::move(hash))
{
    assert(world.Time().FrameCount() == 0 && "a replay starts before the world's first frame");
    assert(world.GetRandom().GetSeed() == log.seed && "a replay runs with the recorded seed");
}

bool InputReplayer::StepFrame()
{
    assert(!Done());
    InputSystem& input = InputSystem::Of(m_World);
    // The cursor only moves forward, so events must be sorted by frame; one whose frame is already
    // past would block all later ones.
    for (; m_Event < m_Log.events.size() && m_Log.events[m_Event].frame == m_Next; ++m_Event)
    {
        input.Inject(m_Log.events[m_Event].record);
    }
    m_World.Tick(m_Log.DeltaOf(m_Next));
    m_LastHash = m_Hash(m_World);
    if (m_LastHash != RecordedHash(m_Next))
    {
        m_Diverged = m_Next;
    }
    ++m_Next;
    return !m_Diverged;
}

bool InputReplayer::Run()
{
    while (!Done())
    {
        StepFrame();
    }
    return !m_Diverged;
}

} // namespace engine
