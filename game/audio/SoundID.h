#pragma once

#include <cstdint>

namespace GameFlow
{

/// The sounds the game can ask for by id; the audio manager maps each to a clip. This game
/// plays ButtonSound (clicks), CoinSound (an upgrade bought), MenuMusic and BattleMusic; the
/// moments of a match sound through effect cues (EffectCue).
enum class SoundID : std::int32_t
{
    None = 0,
    CoinSound = 1,
    KeySound = 2,
    ButtonSound = 3,
    MenuMusic = 4,
    DrawSound = 5,
    BloodSound = 6,
    GlassBreakSound = 7,
    WoodBoxBreakSound = 8,
    BattleMusic = 9, ///< the match's loop, distinct from the menu's
};

/// The id's name ("ButtonSound"), for messages; "SoundID(?)" for a value outside the list.
const char* SoundIDName(SoundID id);

} // namespace GameFlow
