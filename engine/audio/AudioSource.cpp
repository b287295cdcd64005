/*
 * Plays clips through the world's AudioSystem, tracking one main voice, 0 when there is none to
 * control, and a packed array of one-shot voices whose first m_OneShotCount entries are in use.
 * Both ways of playing start through StartVoice, and changes of volume or mute are pushed to the
 * voices held. A finished one-shot stays listed until the next PlayOneShot or Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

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
    // Muting only changes volumes; no voice is stopped here, so unmuting can be heard mid-clip.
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
    for (std::size_t i = 0; i < m_OneShotCount; ++i)
    {
        audio.SetVolume(m_OneShots[i].voice, EffectiveVolume(m_OneShots[i].scale));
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
    // A dropped play also yields voice 0, but its clip is not reported as unknown.
    if (voice == 0 && !played.dropped)
    {
        GetWorld().GetLog().Error("audio: clip '" + std::string(clip) + "' is not known (AudioSource on '" +
                                  GetSceneObject().GetName() + "')");
    }
    return voice;
}

void AudioSource::Play()
{
    // The old voice is stopped before its id is overwritten; otherwise a looping one would play on
    // with nothing here left to stop it.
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
    for (std::size_t i = 0; i < m_OneShotCount; ++i)
    {
        audio.Stop(m_OneShots[i].voice);
    }
    m_OneShotCount = 0;
}

bool AudioSource::IsPlaying() const
{
    // Asks about the main voice only; one-shots still sounding do not count.
    return AudioSystem::Of(GetWorld()).IsPlaying(m_Voice);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale)
{
    const float scale = math::Clamp01(volumeScale);
    const VoiceId voice = StartVoice(clip, false, EffectiveVolume(scale));
    // Finished shots are forgotten after the start, so one the new shot displaced goes too: the
    // shots kept are then all sounding beside it, fewer than the world's voices.
    const AudioSystem& audio = AudioSystem::Of(GetWorld());
    const auto shots = m_OneShots.begin();
    // Packs the sounding shots to the front in their order: with voices 5, 6 and 7 held and 6
    // finished, 5 and 7 remain, the count becomes 2 and the new shot takes index 2.
    const auto kept = std::remove_if(shots, shots + static_cast<std::ptrdiff_t>(m_OneShotCount),
                                     [&](const OneShot& s) { return !audio.IsPlaying(s.voice); });
    m_OneShotCount = static_cast<std::size_t>(kept - shots);
    if (voice != 0)
    {
        assert(m_OneShotCount < m_OneShots.size() &&
               "the voice table admits no more voices than there are slots");
        m_OneShots[m_OneShotCount++] = OneShot{voice, scale};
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
