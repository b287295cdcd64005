#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine
{

/// The voices sounding now and the limits on them. A burst of one sound (twenty tiles breaking
/// in one blast) would otherwise start twenty copies that add up far past what the output can
/// carry; so a clip sounds at most kMaxPerClip times at once, and all voices together at most
/// kMaxVoices. A one-shot over the limit takes the place of the oldest one-shot of its clip (the
/// newest blast is the one that matters), unless that one began in the same frame: copies
/// started together sound as one, so the newcomer is dropped. Looping voices (music) are never
/// displaced and do not count against a clip's limit. Storage is fixed, so admitting a voice
/// never allocates. Ownership: a value inside the AudioSystem.
class VoiceTable
{
public:
    static constexpr std::size_t kMaxVoices = 24; ///< voices at once (the mixer has more channels)
    static constexpr int kMaxPerClip = 4;         ///< one-shots of one clip at once

    /// One voice sounding.
    struct Entry
    {
        VoiceId voice = 0;       ///< the backend's voice
        std::uint32_t clip = 0;  ///< hash of the clip's name
        std::int64_t frame = 0;  ///< frame it began in
        float volume = 0.0f;     ///< the volume its source asks for, 0 to 1
        bool loop = false;       ///< looping voice
        bool audible = false;    ///< sounding above silence (volume and master above 0)
    };

    /// What to do with a voice that asks to start.
    struct Admission
    {
        bool admit = false; ///< start it
        VoiceId evict = 0;  ///< stop this one first (0: none)
    };

    /// Decides on a voice of `clip` (looping when `loop`) asking to start in `frame`.
    Admission Admit(std::uint32_t clip, bool loop, std::int64_t frame) const;
    /// Records a started voice (after Admit, once its eviction is done; the table has room).
    void Add(Entry entry);
    /// The entry of `voice`, or null.
    Entry* Find(VoiceId voice);
    /// Forgets `voice` (unknown voices are ignored).
    void Remove(VoiceId voice);
    /// Forgets every voice.
    void Clear() { m_Count = 0; }
    /// Forgets every voice for which `finished(voice)` is true.
    template <typename Finished>
    void RemoveIf(Finished finished)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_Count; ++i)
        {
            if (!finished(m_Entries[i].voice))
            {
                m_Entries[kept++] = m_Entries[i];
            }
        }
        m_Count = kept;
    }

    /// Voices recorded.
    std::size_t Count() const { return m_Count; }
    /// The recorded voices, oldest first.
    const Entry* begin() const { return m_Entries.data(); }
    /// End of the recorded voices.
    const Entry* end() const { return m_Entries.data() + m_Count; }
    /// The recorded voices, oldest first (volumes and audibility may be changed in place).
    Entry* begin() { return m_Entries.data(); }
    /// End of the recorded voices.
    Entry* end() { return m_Entries.data() + m_Count; }

private:
    const Entry* OldestOneShot(std::uint32_t clip, bool anyClip, int* count) const;

    std::array<Entry, kMaxVoices> m_Entries{};
    std::size_t m_Count = 0; // entries in start order: removal keeps the order
};

} // namespace engine
