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
    m_Voices.Clear();
}

SoundCueLog& AudioSystem::StartCueLog()
{
    if (!m_CueLog)
    {
        m_CueLog = std::make_unique<SoundCueLog>();
    }
    return *m_CueLog;
}

// A voice counts as heard from the moment both its volume and the master volume are above 0;
// going silent again re-arms it, so music switched off and on again is listed again.
void AudioSystem::NoteAudible(VoiceTable::Entry& entry, std::string_view clip)
{
    // A voice that ended since it was last looked at is forgotten at the next Play; until then
    // turning it up must not list it.
    const bool audible = entry.volume > 0.0f && m_MasterVolume > 0.0f && m_Backend->IsPlaying(entry.voice);
    if (audible && !entry.audible && m_CueLog)
    {
        if (!clip.empty())
        {
            m_CueLog->NameClip(StringHash(clip), clip);
        }
        m_CueLog->Add(m_World.Time().FrameCount(), entry.clip, entry.loop);
    }
    entry.audible = audible;
}

AudioSystem::PlayResult AudioSystem::Play(std::string_view clip, bool loop, float volume)
{
    m_Voices.RemoveIf([this](VoiceId v) { return !m_Backend->IsPlaying(v); });
    const StringHash id(clip);
    const std::int64_t frame = m_World.Time().FrameCount();
    const VoiceTable::Admission admission = m_Voices.Admit(id.Value(), loop, frame);
    if (!admission.admit)
    {
        return {0, true};
    }
    if (admission.evict != 0)
    {
        Stop(admission.evict);
    }
    volume = math::Clamp01(volume);
    const VoiceId voice = m_Backend->Play(id, clip, loop, volume);
    if (voice == 0)
    {
        return {};
    }
    m_Voices.Add(VoiceTable::Entry{voice, id.Value(), frame, volume, loop, false});
    if (m_CueLog)
    {
        // Named now, so a voice that starts muted and is turned up later is listed by name.
        m_CueLog->NameClip(id, clip);
    }
    NoteAudible(*m_Voices.Find(voice), clip);
    return {voice, false};
}

void AudioSystem::Stop(VoiceId voice)
{
    m_Backend->Stop(voice);
    m_Voices.Remove(voice);
}

void AudioSystem::SetVolume(VoiceId voice, float volume)
{
    volume = math::Clamp01(volume);
    m_Backend->SetVolume(voice, volume);
    if (VoiceTable::Entry* entry = m_Voices.Find(voice))
    {
        entry->volume = volume;
        NoteAudible(*entry, {});
    }
}

bool AudioSystem::IsPlaying(VoiceId voice) const
{
    return voice != 0 && m_Backend->IsPlaying(voice);
}

void AudioSystem::SetMasterVolume(float volume)
{
    m_MasterVolume = math::Clamp01(volume);
    m_Backend->SetMasterVolume(m_MasterVolume);
    for (VoiceTable::Entry& entry : m_Voices)
    {
        NoteAudible(entry, {});
    }
}

void AudioSystem::OnFrameEnd()
{
    m_Backend->Update(m_World.Time().UnscaledDeltaTime());
}

} // namespace engine
