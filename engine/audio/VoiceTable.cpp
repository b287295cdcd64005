/*
 * Applies the voice limits by scanning a fixed array in start order. Admit changes nothing itself:
 * it names a voice to evict, and AudioSystem::Play stops that one, which removes its entry, before
 * it adds the newcomer.
 */
#include "engine/audio/VoiceTable.h"

#include <cassert>

namespace engine
{

// Entries are in start order, so the first match is the oldest.
const VoiceTable::Entry* VoiceTable::OldestOneShot(std::uint32_t clip, bool anyClip, int* count) const
{
    const Entry* oldest = nullptr;
    int n = 0;
    for (std::size_t i = 0; i < m_Count; ++i)
    {
        const Entry& e = m_Entries[i];
        if (e.loop || (!anyClip && e.clip != clip))
        {
            continue;
        }
        ++n;
        if (!oldest)
        {
            oldest = &e;
        }
    }
    if (count)
    {
        *count = n;
    }
    return oldest;
}

VoiceTable::Admission VoiceTable::Admit(std::uint32_t clip, bool loop, std::int64_t frame) const
{
    if (!loop)
    {
        int sameClip = 0;
        const Entry* oldest = OldestOneShot(clip, false, &sameClip);
        if (sameClip >= kMaxPerClip)
        {
            // Four copies begun in frames 7, 9, 9 and 9 let a fifth in frame 9 replace the one
            // from 7. If the oldest also began in 9, all four did, and the newcomer is refused.
            if (oldest->frame == frame)
            {
                return {};
            }
            return {true, oldest->voice};
        }
    }
    if (m_Count < kMaxVoices)
    {
        return {true, 0};
    }
    const Entry* oldest = OldestOneShot(0, true, nullptr);
    // In a full table the oldest one-shot of any clip gives way, even to a loop; if only loops are
    // running, the request is refused.
    return oldest ? Admission{true, oldest->voice} : Admission{};
}

void VoiceTable::Add(Entry entry)
{
    assert(m_Count < kMaxVoices && "Admit makes room before a voice is added");
    if (m_Count < kMaxVoices)
    {
        m_Entries[m_Count++] = entry;
    }
}

VoiceTable::Entry* VoiceTable::Find(VoiceId voice)
{
    for (std::size_t i = 0; i < m_Count; ++i)
    {
        if (m_Entries[i].voice == voice)
        {
            return &m_Entries[i];
        }
    }
    return nullptr;
}

void VoiceTable::Remove(VoiceId voice)
{
    RemoveIf([voice](VoiceId v) { return v == voice; });
}

} // namespace engine
