#pragma once

#include <cstdint>

/// How the last match ended, as the result screens tell it: the way it ended, both sides'
/// tile counts at that moment (destroyed tiles count for the side whose ledger holds them, as
/// in the winner's decision), the gold the match paid the wallet, and the stars a win earns
/// from the player's share of the tiles. A plain value; the match controller keeps one.
struct MatchOutcome
{
    /// The way a match ended.
    enum class End : std::uint8_t
    {
        None,   ///< no match has ended yet
        Won,    ///< the player held more tiles (or as many) at time-over
        TimeUp, ///< the opponent held more tiles at time-over
        Fell,   ///< the player fell off the battleground
    };

    // A won match holds at least half of the tiles (ties go to the player), so one star is
    // the floor; holding clearly more earns the second and a rout the third.
    static constexpr std::int32_t kTwoStarPercent = 60;   ///< share of the tiles for two stars
    static constexpr std::int32_t kThreeStarPercent = 75; ///< share of the tiles for three stars
    static constexpr int kMaxStars = 3;                   ///< stars a result can show

    End end = End::None;            ///< how it ended
    std::int32_t playerTiles = 0;   ///< the player's tiles at the end
    std::int32_t opponentTiles = 0; ///< the opponent's tiles at the end
    std::int32_t goldPaid = 0;      ///< gold the match paid (0 after a fall)

    /// True for a won match.
    bool Won() const { return end == End::Won; }
    /// Both sides' tiles.
    std::int64_t TotalTiles() const { return static_cast<std::int64_t>(playerTiles) + opponentTiles; }
    /// Stars shown for this result: 1 to 3 for a win, 0 otherwise.
    int Stars() const;
    /// Stars a win holding `held` of `total` tiles earns: 3 from 75 %, 2 from 60 %, else 1 (also
    /// for a battleground without tiles). Compared in whole numbers, so 60 % is exact.
    static int StarsForShare(std::int64_t held, std::int64_t total);
    /// The line that says why a match was lost ("You fell off!", "Time's up: 41 to 51") into
    /// `out` of `size` bytes (at least 48); empty for a win. Returns its length.
    int FailureReason(char* out, int size) const;
};
