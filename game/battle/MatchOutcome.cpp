/*
 * Derives a match's star rating and loss line from the stored ending and tile counts, changing
 * neither.
 */
#include "game/battle/MatchOutcome.h"

#include <cstdio>

int MatchOutcome::Stars() const
{
    return Won() ? StarsForShare(playerTiles, TotalTiles()) : 0;
}

int MatchOutcome::StarsForShare(std::int64_t held, std::int64_t total)
{
    if (total <= 0)
    {
        return 1;
    }
    // Both sides are cross-multiplied in 64 bits, so no rounding enters: 69 of 92 tiles gives 6900
    // >= 6900 and three stars, 68 gives two.
    if (held * 100 >= total * kThreeStarPercent)
    {
        return 3;
    }
    return held * 100 >= total * kTwoStarPercent ? 2 : 1;
}

int MatchOutcome::FailureReason(char* out, int size) const
{
    int written = 0;
    switch (end)
    {
    case End::Fell:
        written = std::snprintf(out, static_cast<std::size_t>(size), "You fell off!");
        break;
    case End::TimeUp:
        written = std::snprintf(out, static_cast<std::size_t>(size), "Time's up: %d to %d",
                                static_cast<int>(playerTiles), static_cast<int>(opponentTiles));
        break;
    case End::None:
    case End::Won:
        if (size > 0)
        {
            out[0] = '\0';
        }
        break;
    }
    // snprintf returns the untruncated length, so a line that was cut is reported as size - 1.
    return written < 0 ? 0 : (written < size ? written : size - 1);
}
