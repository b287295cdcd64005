#include "game/audio/EffectCue.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"

namespace GameFlow
{

void EffectCue::Awake()
{
    m_Source = GetComponent<engine::AudioSource>();
}

void EffectCue::OnEnable()
{
    const AudioManager* audio = AudioManager::Find(GetWorld());
    engine::AudioSource* source = m_Source.Get();
    if (audio && audio->EnableSfx() && source && !m_Clip.empty())
    {
        source->PlayOneShot(m_Clip, m_VolumeScale);
    }
}

} // namespace GameFlow
