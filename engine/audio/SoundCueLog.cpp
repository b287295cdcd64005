/*
 * Stores cues and clip names apart, linked by the name's hash, and joins them again when the text
 * is written.
 */
#include "engine/audio/SoundCueLog.h"

namespace engine
{

// Each clip's name is kept once; a cue is three numbers.
void SoundCueLog::NameClip(StringHash id, std::string_view clip)
{
    // The first name stored for a hash stays, and looking first avoids building a string on repeat
    // calls.
    if (m_Names.find(id.Value()) == m_Names.end())
    {
        m_Names.emplace(id.Value(), std::string(clip));
    }
}

std::string_view SoundCueLog::ClipName(std::uint32_t clip) const
{
    const auto it = m_Names.find(clip);
    return it == m_Names.end() ? std::string_view() : std::string_view(it->second);
}

std::string SoundCueLog::Text() const
{
    std::string text;
    text.reserve(m_Cues.size() * 24);
    for (const Cue& cue : m_Cues)
    {
        text += std::to_string(cue.frame);
        text += ' ';
        text += ClipName(cue.clip);
        if (cue.loop)
        {
            text += " loop";
        }
        text += '\n';
    }
    return text;
}

} // namespace engine
