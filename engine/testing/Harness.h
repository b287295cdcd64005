#pragma once

#include "engine/scene/World.h"

#include <memory>

namespace engine::testing
{

/// A headless world stepped with a fixed frame delta, for scenario tests and tools: the real
/// frame loop, no mocks. Ownership: owns the world.
class Harness
{
public:
    /// Creates a world (logging to memory only unless `echoLog`) with a 1/60 s frame delta.
    explicit Harness(const WorldSettings& settings = QuietSettings());

    /// The world.
    World& GetWorld() { return *m_World; }
    /// The active scene (created as "Test" on first use).
    Scene& GetScene();
    /// Seconds of real time per frame.
    float FrameDelta() const { return m_FrameDelta; }
    /// Sets the seconds of real time per frame.
    void SetFrameDelta(float seconds) { m_FrameDelta = seconds; }

    /// Runs `frames` frames.
    void Step(int frames = 1);
    /// Runs frames until at least `seconds` of game time have passed (at least one frame).
    /// Returns the number of frames run. With a time scale of 0 it runs `seconds / delta` frames.
    int StepSeconds(float seconds);
    /// Runs frames until `done()` is true or `maxFrames` ran; returns true when it became true.
    template <typename Pred>
    bool StepUntil(Pred done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (done())
            {
                return true;
            }
            Step();
        }
        return done();
    }

    /// World settings that keep the log off standard error (tests read it through LogCapture).
    static WorldSettings QuietSettings()
    {
        WorldSettings s;
        s.echoLog = false;
        return s;
    }

private:
    std::unique_ptr<World> m_World;
    float m_FrameDelta = 1.0f / 60.0f;
};

} // namespace engine::testing
