#pragma once

#include "game/audio/SoundID.h"

#include <string>

namespace GameFlow
{

/// One entry of the audio manager's sound list: an id and the clip (by name) it plays.
struct SoundIDClipPair
{
    SoundID m_SoundID = SoundID::None; ///< the id callers ask for
    std::string m_AudioClip;           ///< the clip's name, resolved by the audio backend
};

} // namespace GameFlow
