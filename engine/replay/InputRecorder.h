#pragma once

#include "engine/replay/InputLog.h"

#include <cstdint>
#include <functional>

namespace engine
{

class InputSystem;
class World;

/// Computes the hash of what matters in a world's state (see StateHash).
using StateHashFunction = std::function<std::uint64_t(World& world)>;

/// Records a session as it runs: every injection call into the world's input (from whoever
/// makes it: a window, a script, the autoplay bot) with the frame it lands in, and after every
/// frame its delta and the state hash. Start it before the world's first frame and call
/// AfterFrame after every Tick. Ownership: a value borrowing the world; owns the log it
/// writes; listens to the input until it is destroyed.
class InputRecorder
{
public:
    /// Records `world` (which must not have run a frame yet; its input service is added if
    /// missing) into a log with the world's seed and fixed step; `frameDelta` is the usual
    /// frame delta (others are noted per frame); `hash` is taken after every frame.
    InputRecorder(World& world, StateHashFunction hash, float frameDelta);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Notes the frame that has just run: its delta (when not the usual one) and the state hash.
    void AfterFrame();
    /// The log so far (settings may be added to it).
    InputLog& Log() { return m_Log; }
    /// The log so far.
    const InputLog& Log() const { return m_Log; }

private:
    void OnInjected(const InputRecord& record);

    World& m_World;
    InputSystem& m_Input;
    StateHashFunction m_Hash;
    InputLog m_Log;
};

} // namespace engine
