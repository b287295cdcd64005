#include "engine/audio/AudioSystem.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/World.h"

namespace engine
{

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend) : m_World(world)
{
    SetBackend(std::move(backend));
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(World& world)
{
    if (auto* audio = world.FindService<AudioSystem>())
    {
        return *audio;
    }
    return world.EmplaceService<AudioSystem>(world);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend)
{
    m_Backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    m_Backend->SetMasterVolume(m_MasterVolume);
}

void AudioSystem::SetMasterVolume(float volume)
{
    m_MasterVolume = math::Clamp01(volume);
    m_Backend->SetMasterVolume(m_MasterVolume);
}

void AudioSystem::OnFrameEnd()
{
    m_Backend->Update(m_World.Time().UnscaledDeltaTime());
}

} // namespace engine
