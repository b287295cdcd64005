/*
 * Checks how a finished match is scored and explained. Each test fills in a result's end and tile
 * counts by hand and then asks it for its stars or its failure text, so no scene or world is
 * needed. The end decides first: a share of the tiles earns stars after a win and nothing after
 * any other end.
 */
#include "game/battle/MatchOutcome.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

struct ShareCase
{
    std::int32_t player;
    std::int32_t opponent;
    int stars;
};

// The stars of a win follow the player's share of the tiles: 1 below 60 %, 2 from 60 %, 3 from
// 75 %; the thresholds themselves count, and a field without tiles is a won tie with one.
TEST(MatchOutcomeStars, FollowTheShareOfTheTilesHeld)
{
    // 3 to 2 is exactly 60 % and 3 to 1 exactly 75 %, so small counts must meet the thresholds
    // just as 60 to 40 and 75 to 25 do.
    const ShareCase cases[] = {
        {12, 12, 1}, {59, 41, 1}, {60, 40, 2}, {3, 2, 2}, {74, 26, 2},
        {75, 25, 3}, {3, 1, 3},   {24, 0, 3},  {0, 0, 1}, {2, 1, 2},
    };
    for (const ShareCase& c : cases)
    {
        MatchOutcome result;
        result.end = MatchOutcome::End::Won;
        result.playerTiles = c.player;
        result.opponentTiles = c.opponent;
        EXPECT_EQ(result.Stars(), c.stars) << c.player << " to " << c.opponent;
    }
}

TEST(MatchOutcomeStars, ALostMatchEarnsNone)
{
    for (const MatchOutcome::End end :
         {MatchOutcome::End::TimeUp, MatchOutcome::End::Fell, MatchOutcome::End::None})
    {
        MatchOutcome result;
        result.end = end;
        // 30 to 2 is about 94 %, worth three stars in a won match, so the zero can come from
        // nothing but the end.
        result.playerTiles = 30;
        result.opponentTiles = 2;
        EXPECT_EQ(result.Stars(), 0);
    }
}

TEST(MatchOutcomeReason, SaysWhyTheMatchWasLost)
{
    struct Case
    {
        MatchOutcome::End end;
        const char* text;
    };
    const Case cases[] = {
        {MatchOutcome::End::TimeUp, "Time's up: 41 to 51"},
        {MatchOutcome::End::Fell, "You fell off!"},
        {MatchOutcome::End::Won, ""},
        {MatchOutcome::End::None, ""},
    };
    for (const Case& c : cases)
    {
        MatchOutcome result;
        result.end = c.end;
        result.playerTiles = 41;
        result.opponentTiles = 51;
        char text[48];
        const int length = result.FailureReason(text, static_cast<int>(sizeof text));
        // The string is built from the returned length, which checks that too: it has to be 0 for
        // the two ends without a text.
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), c.text);
    }
}

TEST(MatchOutcomeReason, ATooSmallBufferIsCutNotOverrun)
{
    MatchOutcome result;
    result.end = MatchOutcome::End::TimeUp;
    result.playerTiles = 2147483647;
    result.opponentTiles = -2147483647;
    char text[8];
    const int length = result.FailureReason(text, static_cast<int>(sizeof text));
    // Seven characters and the terminator fill the eight bytes. The result counts what was
    // written, unlike snprintf, which returns the length the whole text would have had.
    EXPECT_EQ(length, 7);
    EXPECT_EQ(std::string(text), "Time's ");
}

} // namespace
