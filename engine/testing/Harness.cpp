/*
 * Drives a world frame by frame with a constant real-time delta, counting either frames or elapsed
 * game time.
 */
#include "engine/testing/Harness.h"

namespace engine::testing
{

Harness::Harness(const WorldSettings& settings) : m_World(std::make_unique<World>(settings)) {}

Scene& Harness::GetScene()
{
    if (Scene* s = m_World->Scenes().GetActiveScene())
    {
        return *s;
    }
    return m_World->Scenes().CreateScene("Test");
}

void Harness::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        m_World->Tick(m_FrameDelta);
    }
}

int Harness::StepSeconds(float seconds)
{
    const double start = m_World->Time().TimeAsDouble();
    int frames = 0;
    // Game time does not advance at this scale, so the loop below would never finish. Real time is
    // rounded to frames instead: 0.5 s at 1/60 s gives 30.
    if (m_World->Time().TimeScale() <= 0.0f)
    {
        const int n = static_cast<int>(seconds / m_FrameDelta + 0.5f);
        Step(n > 0 ? n : 1);
        return n > 0 ? n : 1;
    }
    // The tolerance keeps rounding in the summed time from costing an extra frame.
    do
    {
        Step();
        ++frames;
    } while (m_World->Time().TimeAsDouble() - start + 1e-9 < seconds);
    return frames;
}

} // namespace engine::testing
