#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

void AudioSource::SetClip(std::string_view name)
{
    m_Clip.assign(name);
    m_ClipId = StringHash(name);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = math::Clamp01(volume);
    PushVolumes();
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    PushVolumes();
}

void AudioSource::PushVolumes()
{
    AudioSystem& audio = AudioSystem::Of(GetWorld());
    if (m_Voice != 0)
    {
        audio.SetVolume(m_Voice, EffectiveVolume(1.0f));
    }
    for (const OneShot& shot : m_OneShots)
    {
        audio.SetVolume(shot.voice, EffectiveVolume(shot.scale));
    }
}

VoiceId AudioSource::StartVoice(std::string_view clip, bool loop, float volume)
{
    if (clip.empty())
    {
        GetWorld().GetLog().Error("audio: the AudioSource on '" + GetSceneObject().GetName() +
                                  "' has no clip to play");
        return 0;
    }
    const AudioSystem::PlayResult played = AudioSystem::Of(GetWorld()).Play(clip, loop, volume);
    const VoiceId voice = played.voice;
    if (voice == 0 && !played.dropped)
    {
        GetWorld().GetLog().Error("audio: clip '" + std::string(clip) + "' is not known (AudioSource on '" +
                                  GetSceneObject().GetName() + "')");
    }
    return voice;
}

void AudioSource::Play()
{
    if (m_Voice != 0)
    {
        AudioSystem::Of(GetWorld()).Stop(m_Voice);
        m_Voice = 0;
    }
    m_Voice = StartVoice(m_Clip, m_Loop, EffectiveVolume(1.0f));
}

void AudioSource::Stop()
{
    AudioSystem& audio = AudioSystem::Of(GetWorld());
    if (m_Voice != 0)
    {
        audio.Stop(m_Voice);
        m_Voice = 0;
    }
    for (const OneShot& shot : m_OneShots)
    {
        audio.Stop(shot.voice);
    }
    m_OneShots.clear();
}

bool AudioSource::IsPlaying() const
{
    return AudioSystem::Of(GetWorld()).IsPlaying(m_Voice);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale)
{
    const AudioSystem& audio = AudioSystem::Of(GetWorld());
    // Forget finished shots first, so the list stays as long as what actually overlaps.
    m_OneShots.erase(std::remove_if(m_OneShots.begin(), m_OneShots.end(),
                                    [&](const OneShot& s) { return !audio.IsPlaying(s.voice); }),
                     m_OneShots.end());
    const float scale = math::Clamp01(volumeScale);
    if (const VoiceId voice = StartVoice(clip, false, EffectiveVolume(scale)))
    {
        m_OneShots.push_back(OneShot{voice, scale});
    }
}

void AudioSource::OnEnable()
{
    if (m_PlayOnEnable)
    {
        Play();
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

} // namespace engine
