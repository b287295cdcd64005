#include "engine/time/GameTime.h"

namespace engine
{

void GameTime::BeginFrame(float unscaledDelta)
{
    if (unscaledDelta < 0.0f)
    {
        unscaledDelta = 0.0f;
    }
    if (unscaledDelta > m_MaxDelta)
    {
        unscaledDelta = m_MaxDelta;
    }
    ++m_FrameCount;
    m_UnscaledDelta = unscaledDelta;
    m_Delta = unscaledDelta * m_TimeScale;
    m_UnscaledTime += unscaledDelta;
    m_Time += m_Delta;
    m_Accumulator += m_Delta;
    m_StepsThisFrame = 0;
}

bool GameTime::BeginFixedStep()
{
    // A small tolerance keeps a 1/50 s frame from paying its step a frame late because of
    // float rounding in the accumulator.
    const double step = m_FixedDelta;
    if (m_Accumulator + 1e-7 < step)
    {
        return false;
    }
    if (m_StepsThisFrame >= kMaxStepsPerFrame)
    {
        m_Accumulator = 0.0; // drop the backlog rather than spiral
        return false;
    }
    ++m_StepsThisFrame;
    m_Accumulator -= step;
    if (m_Accumulator < 0.0)
    {
        m_Accumulator = 0.0;
    }
    m_FixedTime += step;
    m_InFixedStep = true;
    return true;
}

} // namespace engine
