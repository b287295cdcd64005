#pragma once

#include "engine/replay/InputLog.h"
#include "engine/replay/InputRecorder.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine
{

class World;

/// Plays a recorded session into a fresh world, set up as the recording one was: before each
/// frame it makes that frame's injection calls again, runs the frame with its recorded delta
/// and compares the state hash with the recorded one. The first frame that differs is kept
/// and ends the replay (everything after it differs anyway). Ownership: a value borrowing the
/// world and the log.
class InputReplayer
{
public:
    /// Replays `log` into `world` (which must not have run a frame yet and must have its seed
    /// and fixed step), hashing with `hash` as the recording did.
    InputReplayer(World& world, const InputLog& log, StateHashFunction hash);

    /// True once every recorded frame ran, or the replay diverged.
    bool Done() const { return m_Diverged.has_value() || m_Next > m_Log.frames; }
    /// Runs the next frame; returns false when its state differs from the recording.
    bool StepFrame();
    /// Runs every remaining frame; returns true when all of them matched.
    bool Run();

    /// The first frame whose state differed, if any.
    std::optional<std::int64_t> FirstDivergence() const { return m_Diverged; }
    /// The recorded hash of `frame` (from 1).
    std::uint64_t RecordedHash(std::int64_t frame) const { return m_Log.hashes[static_cast<std::size_t>(frame - 1)]; }
    /// The hash this run computed for the last frame it ran (0 before the first).
    std::uint64_t ReplayedHash() const { return m_LastHash; }
    /// Frames run so far.
    std::int64_t FramesRun() const { return m_Next - 1; }

private:
    World& m_World;
    const InputLog& m_Log;
    StateHashFunction m_Hash;
    std::size_t m_Event = 0;
    std::int64_t m_Next = 1;
    std::uint64_t m_LastHash = 0;
    std::optional<std::int64_t> m_Diverged;
};

} // namespace engine
