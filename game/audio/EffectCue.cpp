#include "game/audio/EffectCue.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioManager.h"

namespace GameFlow
{

void EffectCue::Awake()
{
    m_Source = GetComponent<engine::AudioSource>();
    // A cue wakes as its level or its pool is built; its first sound may come long after, in
    // the middle of a match (the countdown's last seconds), when nothing may allocate.
    if (!m_Clip.empty())
    {
        engine::AudioSystem::Of(GetWorld()).Prepare(m_Clip);
    }
}

void EffectCue::OnEnable()
{
    if (m_PlayOnEnable)
    {
        Play();
    }
}

bool EffectCue::Play()
{
    // Cues play on every spawned copy: a manager registers itself when it wakes, so a world
    // without one must not be searched object by object each time.
    const AudioManager* audio = AudioManager::Registered(GetWorld());
    engine::AudioSource* source = m_Source.Get();
    if (!audio || !audio->EnableSfx() || !source || m_Clip.empty() || !IsActiveAndEnabled())
    {
        return false;
    }
    source->PlayOneShot(m_Clip, m_VolumeScale);
    return true;
}

} // namespace GameFlow
