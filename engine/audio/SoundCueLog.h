#pragma once

#include "engine/core/StringHash.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

/// What a session made heard, for tests and tools: one cue each time a voice begins to sound —
/// when it starts above silence, or when a voice that started silent (muted music) is turned
/// up. Voices that start muted, are dropped by the voice limits or name an unknown clip leave
/// no cue, since nobody would hear them. Ownership: owned by the AudioSystem that fills it.
class SoundCueLog
{
public:
    /// One cue.
    struct Cue
    {
        std::int64_t frame = 0; ///< the world's frame number
        std::uint32_t clip = 0; ///< hash of the clip's name (ClipName gives it back)
        bool loop = false;      ///< a looping voice (music)
    };

    /// Learns the name of clip `id` (once; later calls are cheap).
    void NameClip(StringHash id, std::string_view clip);
    /// Records that the clip hashed `clip` began to sound in `frame`.
    void Add(std::int64_t frame, std::uint32_t clip, bool loop) { m_Cues.push_back(Cue{frame, clip, loop}); }
    /// The cues, in the order they sounded.
    const std::vector<Cue>& Cues() const { return m_Cues; }
    /// The name of the clip hashed `clip` ("" for one never logged).
    std::string_view ClipName(std::uint32_t clip) const;
    /// The cues as text, one line each: "<frame> <clip>", with " loop" after a looping voice.
    std::string Text() const;

private:
    std::vector<Cue> m_Cues;
    std::unordered_map<std::uint32_t, std::string> m_Names;
};

} // namespace engine
