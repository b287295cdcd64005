/*
 * Turns a running session into an InputLog. The constructor copies the seed and step sizes and
 * subscribes to the input's injections, which are then logged as they happen. AfterFrame closes
 * each frame with its delta and hash, so it has to follow every tick.
 */
#include "engine/replay/InputRecorder.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

#include <cassert>

namespace engine
{

InputRecorder::InputRecorder(World& world, StateHashFunction hash, float frameDelta)
    : m_World(world), m_Input(InputSystem::Of(world)), m_Hash(std::move(hash))
{
    assert(world.Time().FrameCount() == 0 && "a recording starts before the world's first frame");
    m_Log.seed = world.GetRandom().GetSeed();
    m_Log.frameDelta = frameDelta;
    m_Log.fixedDelta = world.Time().FixedDeltaTime();
    m_Input.Injected.Connect<&InputRecorder::OnInjected>(this);
}

InputRecorder::~InputRecorder()
{
    // The connection was made with this object's address, so it must end with the object.
    m_Input.Injected.Disconnect<&InputRecorder::OnInjected>(this);
}

void InputRecorder::OnInjected(const InputRecord& record)
{
    // Whether made between two frames or during one, a call lands in the next frame's input phase.
    m_Log.events.push_back({m_World.Time().FrameCount() + 1, record});
}

void InputRecorder::AfterFrame()
{
    const std::int64_t frame = m_World.Time().FrameCount();
    assert(frame == m_Log.frames + 1 && "AfterFrame once after every frame");
    m_Log.frames = frame;
    const float delta = m_World.Time().UnscaledDeltaTime();
    if (delta != m_Log.frameDelta)
    {
        m_Log.deltas.push_back({frame, delta});
    }
    // One push per frame keeps frame n at hashes[n - 1], where the replayer looks it up.
    m_Log.hashes.push_back(m_Hash(m_World));
}

} // namespace engine
