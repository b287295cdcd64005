/*
 * Simulates playback with numbers alone. Play copies a clip's length into a voice record, and
 * Update moves each position forward until a one-off reaches its length and is erased. A voice is
 * in m_Voices exactly while it plays, so IsPlaying is just a lookup. Clip entries are not erased,
 * which keeps the name views in the play history valid.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/VoiceTable.h"

#include <algorithm>
#include <cmath>

namespace engine
{

SilentAudioBackend::SilentAudioBackend()
{
    m_Voices.reserve(VoiceTable::kMaxVoices);
    m_Recent.reserve(kHistory);
}

SilentAudioBackend::Clip& SilentAudioBackend::Known(StringHash id, std::string_view name)
{
    // References to unordered_map elements survive rehashing, so the returned clip stays valid as
    // others are added.
    const auto [it, added] = m_Clips.try_emplace(id.Value());
    if (added)
    {
        it->second.name.assign(name);
    }
    return it->second;
}

void SilentAudioBackend::DefineClip(std::string_view name, float seconds)
{
    Clip& clip = Known(StringHash(name), name);
    // A negative length becomes 0, and such a one-off ends at the next Update. Voices already
    // running keep the length they started with.
    clip.length = std::max(seconds, 0.0f);
    clip.defined = true;
}

int SilentAudioBackend::GetPlayCount(std::string_view name) const
{
    const auto it = m_Clips.find(StringHash(name).Value());
    return it == m_Clips.end() ? 0 : it->second.plays;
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
    const auto known = m_Clips.find(id.Value());
    // A clip that was merely prepared has an entry but is not defined, so strict mode refuses it
    // too.
    if (m_Strict && (known == m_Clips.end() || !known->second.defined))
    {
        return 0;
    }
    Clip& clip = known != m_Clips.end() ? known->second : Known(id, name);
    ++clip.plays;
    const VoiceId voice = m_NextVoice++;
    m_Voices.push_back(Voice{voice, clip.length, 0.0f, volume, loop});
    // Dropping the oldest record first keeps the vector within its reserved capacity.
    if (m_Recent.size() == kHistory)
    {
        m_Recent.erase(m_Recent.begin());
    }
    m_Recent.push_back(PlayRecord{clip.name, loop, volume});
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
            // The remainder keeps the overshoot: length 2 and position 2.25 give 0.25. The length
            // test above avoids a remainder by zero, which would be NaN.
            v.position = std::fmod(v.position, v.length);
        }
    }
    // A looping voice wraps and plays on; a one-off ends once its clip has run out.
    m_Voices.erase(std::remove_if(m_Voices.begin(), m_Voices.end(),
                                  [](const Voice& v) { return !v.loop && v.position >= v.length; }),
                   m_Voices.end());
}

} // namespace engine
