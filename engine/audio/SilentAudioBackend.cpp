#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void SilentAudioBackend::DefineClip(std::string_view name, float seconds)
{
    m_Lengths[StringHash(name).Value()] = std::max(seconds, 0.0f);
}

int SilentAudioBackend::GetPlayCount(std::string_view name) const
{
    const auto it = m_PlayCounts.find(StringHash(name).Value());
    return it == m_PlayCounts.end() ? 0 : it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const
{
    for (const Voice& v : m_Voices)
    {
        if (v.id == voice)
        {
            return &v;
        }
    }
    return nullptr;
}

float SilentAudioBackend::GetVoiceVolume(VoiceId voice) const
{
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

VoiceId SilentAudioBackend::Play(StringHash id, std::string_view name, bool loop, float volume)
{
    float length = kDefaultClipSeconds;
    if (const auto it = m_Lengths.find(id.Value()); it != m_Lengths.end())
    {
        length = it->second;
    }
    else if (m_Strict)
    {
        return 0;
    }
    const VoiceId voice = m_NextVoice++;
    m_Voices.push_back(Voice{voice, length, 0.0f, volume, loop});
    ++m_PlayCounts[id.Value()];
    if (m_Recent.size() == kHistory)
    {
        m_Recent.erase(m_Recent.begin());
    }
    m_Recent.push_back(PlayRecord{std::string(name), loop, volume});
    return voice;
}

void SilentAudioBackend::Stop(VoiceId voice)
{
    m_Voices.erase(
        std::remove_if(m_Voices.begin(), m_Voices.end(), [voice](const Voice& v) { return v.id == voice; }),
        m_Voices.end());
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume)
{
    for (Voice& v : m_Voices)
    {
        if (v.id == voice)
        {
            v.volume = volume;
        }
    }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const
{
    return Find(voice) != nullptr;
}

void SilentAudioBackend::Update(float realSeconds)
{
    for (Voice& v : m_Voices)
    {
        v.position += realSeconds;
        if (v.loop && v.length > 0.0f && v.position >= v.length)
        {
            v.position = std::fmod(v.position, v.length);
        }
    }
    // A looping voice wraps and plays on; a one-off ends once its clip has run out.
    m_Voices.erase(std::remove_if(m_Voices.begin(), m_Voices.end(),
                                  [](const Voice& v) { return !v.loop && v.position >= v.length; }),
                   m_Voices.end());
}

} // namespace engine
