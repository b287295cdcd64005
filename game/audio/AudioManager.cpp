/*
 * Holds the sound settings and the id-to-clip map, and plays through two sources that are looked
 * up by weak handle on each call and may be absent. Each setter stores its value, applies it and
 * then calls Save, which writes only while m_SettingsLoaded is true. Requests by id go through
 * ClipOf, which builds the map if needed, and then to the overloads that take a clip name.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "game/data/StaticInstance.h"
#include "game/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GameFlow
{

AudioManager* AudioManager::Find(engine::World& world)
{
    return StaticInstance<AudioManager>::FindOrRegister(world);
}

void AudioManager::Start()
{
    BuildClips();
}

void AudioManager::BuildClips()
{
    if (m_ClipsBuilt)
    {
        return;
    }
    m_ClipsBuilt = true;
    for (const SoundIDClipPair& pair : m_Sounds)
    {
        // emplace leaves an existing entry alone, so the first clip listed for an id wins.
        if (!m_Clips.emplace(pair.m_SoundID, pair.m_AudioClip).second)
        {
            GetWorld().GetLog().Error(std::string("AudioManager \"") + GetSceneObject().GetName() +
                                      "\": sound id " + SoundIDName(pair.m_SoundID) +
                                      " is listed twice in m_Sounds; clip \"" + pair.m_AudioClip +
                                      "\" is ignored");
        }
    }
}

void AudioManager::OnEnable()
{
    const SaveManager* save = SaveManager::Instance(GetWorld());
    if (!save)
    {
        // With the flag down, the setters below apply the defaults without storing them.
        m_SettingsLoaded = false;
        SetEnableMusic(false);
        SetEnableSfx(true);
        SetMasterVolume(0.2f);
        return;
    }
    const AudioSettings loaded = save->LoadAudioSettings();
    // Applying goes through the setters, which would save; nothing is saved until all three
    // values are the loaded ones.
    m_SettingsLoaded = false;
    SetEnableMusic(loaded.EnableMusic);
    SetEnableSfx(loaded.EnableSfx);
    SetMasterVolume(loaded.MasterVolume);
    m_SettingsLoaded = true;
}

void AudioManager::OnDisable()
{
    // Must come before the flag is cleared, because Save does nothing once it is false.
    Save();
    m_SettingsLoaded = false;
}

void AudioManager::Save()
{
    if (!m_SettingsLoaded)
    {
        return;
    }
    if (SaveManager* save = SaveManager::Instance(GetWorld()))
    {
        save->SaveAudioSettings(m_AudioSettings);
    }
}

void AudioManager::SetEnableMusic(bool enable)
{
    m_AudioSettings.EnableMusic = enable;
    if (engine::AudioSource* music = m_MusicSource.Get())
    {
        music->SetMute(!enable);
    }
    Save();
}

void AudioManager::SetEnableSfx(bool enable)
{
    m_AudioSettings.EnableSfx = enable;
    if (engine::AudioSource* effects = m_EffectSource.Get())
    {
        effects->SetMute(!enable);
    }
    Save();
}

// Infinity also gives the default rather than 1, while 1.7 becomes 1. NaN needs the separate test
// because clamp would hand it back unchanged.
void AudioManager::SetMasterVolume(float volume)
{
    // A stored volume is input like any other: out of range is clamped, not a number is the default.
    m_AudioSettings.MasterVolume =
        std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : AudioSettings{}.MasterVolume;
    engine::AudioSystem::Of(GetWorld()).SetMasterVolume(m_AudioSettings.MasterVolume);
    Save();
}

const std::string* AudioManager::ClipOf(SoundID id, const char* what)
{
    BuildClips();
    const auto it = m_Clips.find(id);
    if (it == m_Clips.end())
    {
        GetWorld().GetLog().Error(std::string("AudioManager \"") + GetSceneObject().GetName() +
                                  "\": no clip for " + what + " " + SoundIDName(id) +
                                  " in m_Sounds; nothing plays");
        return nullptr;
    }
    // The pointer stays valid because the map is filled once and its elements do not move.
    return &it->second;
}

void AudioManager::PlayMusic(SoundID id, bool loop)
{
    if (const std::string* clip = ClipOf(id, "music"))
    {
        PlayMusic(*clip, loop);
    }
}

void AudioManager::PlayMusic(std::string_view clip, bool loop)
{
    engine::AudioSource* music = m_MusicSource.Get();
    if (!music || music->IsPlaying())
    {
        return;
    }
    music->SetClip(clip);
    music->SetLoop(loop);
    music->Play();
}

void AudioManager::SwitchMusic(SoundID id, bool loop)
{
    const std::string* clip = ClipOf(id, "music");
    engine::AudioSource* music = m_MusicSource.Get();
    // Both are checked before anything is stopped, so a missing clip cannot silence the current
    // track.
    if (!clip || !music)
    {
        return;
    }
    // PlayMusic returns at once while a track is playing, so a different one has to be stopped
    // first. If the same clip is playing, its loop setting stays as it was.
    if (music->IsPlaying() && music->GetClip() != *clip)
    {
        music->Stop();
    }
    PlayMusic(*clip, loop);
}

void AudioManager::StopMusic()
{
    if (engine::AudioSource* music = m_MusicSource.Get())
    {
        music->Stop();
    }
}

void AudioManager::PlayEffect(SoundID id)
{
    if (id == SoundID::None)
    {
        return;
    }
    if (const std::string* clip = ClipOf(id, "effect"))
    {
        PlayEffect(*clip);
    }
}

void AudioManager::PlayEffect(std::string_view clip)
{
    const float now = Time().UnscaledTime();
    // With an interval of 0.1, an effect at 2.00 drops one at 2.05 but lets one at 2.12 play: a
    // dropped request does not move the stored time.
    if (m_AnyEffectPlayed && now - m_LastSoundPlayTime < m_MinSoundInterval)
    {
        return;
    }
    engine::AudioSource* effects = m_EffectSource.Get();
    if (!effects)
    {
        return;
    }
    effects->PlayOneShot(clip);
    m_LastSoundPlayTime = now;
    m_AnyEffectPlayed = true;
}

} // namespace GameFlow
