#pragma once

#include <cstdint>

namespace engine
{

/// The clocks of one world. The frame loop feeds it the unscaled frame delta; game time runs
/// at `TimeScale` (0 pauses game time, delayed calls, timed waits and fixed steps alike).
/// Fixed steps are paid out of an accumulator of scaled time, at most kMaxStepsPerFrame a
/// frame so that a stall cannot snowball.
class GameTime
{
public:
    /// Game time in seconds since the world started (scaled).
    float Time() const { return static_cast<float>(m_Time); }
    /// Game time in seconds as a double, for long runs.
    double TimeAsDouble() const { return m_Time; }
    /// Real time in seconds since the world started (not scaled).
    float UnscaledTime() const { return static_cast<float>(m_UnscaledTime); }
    /// Seconds of game time this frame covers; during a fixed step, the fixed delta.
    float DeltaTime() const { return m_InFixedStep ? m_FixedDelta : m_Delta; }
    /// Seconds of real time since the previous frame.
    float UnscaledDeltaTime() const { return m_UnscaledDelta; }
    /// Multiplier from real to game time (1 normal, 0 paused).
    float TimeScale() const { return m_TimeScale; }
    /// Sets the time scale; negative values are treated as 0.
    void SetTimeScale(float scale) { m_TimeScale = scale < 0.0f ? 0.0f : scale; }
    /// Seconds of game time per fixed (physics) step; 0.02 by default.
    float FixedDeltaTime() const { return m_FixedDelta; }
    /// Sets the fixed step; values at or below zero keep the previous step (a zero step could
    /// never drain the accumulator).
    void SetFixedDeltaTime(float seconds)
    {
        if (seconds > 0.0f)
        {
            m_FixedDelta = seconds;
        }
    }
    /// Game time at the start of the current (or last) fixed step.
    float FixedTime() const { return static_cast<float>(m_FixedTime); }
    /// Number of frames begun so far (the first frame is 1).
    std::int64_t FrameCount() const { return m_FrameCount; }
    /// True while fixed-step callbacks run.
    bool InFixedStep() const { return m_InFixedStep; }
    /// Largest unscaled frame delta taken into account, in seconds.
    float MaximumDeltaTime() const { return m_MaxDelta; }
    /// Sets the largest frame delta taken into account (seconds, > 0).
    void SetMaximumDeltaTime(float seconds)
    {
        if (seconds > 0.0f)
        {
            m_MaxDelta = seconds;
        }
    }

    /// Starts a frame that covers `unscaledDelta` real seconds (clamped to the maximum).
    void BeginFrame(float unscaledDelta);
    /// Returns true and advances fixed time when another fixed step is due this frame.
    bool BeginFixedStep();
    /// Ends the fixed step begun by BeginFixedStep.
    void EndFixedStep() { m_InFixedStep = false; }

    static constexpr int kMaxStepsPerFrame = 20; ///< bound on fixed steps in one frame (covers the maximum delta at 0.02 s)

private:
    double m_Time = 0.0;
    double m_UnscaledTime = 0.0;
    double m_FixedTime = 0.0;
    double m_Accumulator = 0.0;
    float m_Delta = 0.0f;
    float m_UnscaledDelta = 0.0f;
    float m_TimeScale = 1.0f;
    float m_FixedDelta = 0.02f;
    float m_MaxDelta = 1.0f / 3.0f;
    std::int64_t m_FrameCount = 0;
    int m_StepsThisFrame = 0;
    bool m_InFixedStep = false;
};

} // namespace engine
