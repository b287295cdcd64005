/*
 * Gives each enumerator a literal of the same spelling, valid for the whole run. The switch has no
 * default, so a compiler that warns about unhandled enumerators can report a missing case; other
 * values reach the last return.
 */
#include "game/audio/SoundID.h"

namespace GameFlow
{

const char* SoundIDName(SoundID id)
{
    switch (id)
    {
    case SoundID::None:
        return "None";
    case SoundID::CoinSound:
        return "CoinSound";
    case SoundID::KeySound:
        return "KeySound";
    case SoundID::ButtonSound:
        return "ButtonSound";
    case SoundID::MenuMusic:
        return "MenuMusic";
    case SoundID::DrawSound:
        return "DrawSound";
    case SoundID::BloodSound:
        return "BloodSound";
    case SoundID::GlassBreakSound:
        return "GlassBreakSound";
    case SoundID::WoodBoxBreakSound:
        return "WoodBoxBreakSound";
    case SoundID::BattleMusic:
        return "BattleMusic";
    }
    return "SoundID(?)";
}

} // namespace GameFlow
