#include "engine/replay/InputReplayer.h"
#include "engine/testing/TempDirectory.h"
#include "game/autoplay/HeadlessMatch.h"

#include <gtest/gtest.h>

namespace
{

HeadlessMatchOptions Options(const engine::testing::TempDirectory& data, std::uint64_t seed)
{
    HeadlessMatchOptions options;
    options.dataDirectory = data.Path();
    options.seed = seed;
    return options;
}

// The bot plays a whole match on the first level through the input alone: it drops bombs,
// rebuilds what they broke, never falls, and the match ends on time with the tiles counted.
TEST(AutoplayMatch, TheBotPlaysAWholeMatch)
{
    engine::testing::TempDirectory data("gb-autoplay");
    HeadlessMatch match(Options(data, 3));
    const engine::Status started = match.Start();
    ASSERT_TRUE(started) << started.Error();
    const MatchFigures& f = match.Run(60 * 90);
    EXPECT_NE(f.result, MatchResult::Unfinished) << "a 60 s match ends within 90 s";
    EXPECT_NE(f.result, MatchResult::Fell);
    EXPECT_GT(f.playerBombs, 3);
    EXPECT_GT(f.playerRebuilt, 3);
    EXPECT_EQ(f.playerTiles + f.opponentTiles, 92) << "every tile of the level belongs to a side";
}

// Recorded with the bot, replayed without it: every frame's state hash matches, and the
// replay ends with the same figures.
TEST(AutoplayReplay, ARecordedMatchReplaysFrameForFrame)
{
    engine::testing::TempDirectory data("gb-autoplay");
    HeadlessMatchOptions options = Options(data, 11);
    options.level = "levels/test_small";
    options.record = true;
    HeadlessMatch recorded(options);
    ASSERT_TRUE(recorded.Start());
    const MatchFigures played = recorded.Run(60 * 20);
    ASSERT_NE(played.result, MatchResult::Unfinished);
    const engine::InputLog log = *recorded.Recording();
    ASSERT_GT(log.events.size(), 10u) << "the bot steered and tapped";

    HeadlessMatchOptions again = Options(data, 999); // the seed comes from the log
    again.level = "levels/test_small";
    again.replay = &log;
    HeadlessMatch replayed(again);
    ASSERT_TRUE(replayed.Start());
    const MatchFigures& figures = replayed.Run(60 * 20);
    ASSERT_NE(replayed.Replay(), nullptr);
    EXPECT_FALSE(replayed.Replay()->FirstDivergence().has_value())
        << "diverged at frame " << replayed.Replay()->FirstDivergence().value_or(0);
    EXPECT_EQ(replayed.Replay()->FramesRun(), log.frames);
    EXPECT_EQ(figures.result, played.result);
    EXPECT_EQ(figures.playerTiles, played.playerTiles);
    EXPECT_EQ(figures.playerBombs, played.playerBombs);
}

// A recording whose input was tampered with is caught as soon as the change shows.
TEST(AutoplayReplay, ATamperedRecordingNamesTheFrameWhereItDiffers)
{
    engine::testing::TempDirectory data("gb-autoplay");
    HeadlessMatchOptions options = Options(data, 5);
    options.level = "levels/test_small";
    options.record = true;
    HeadlessMatch recorded(options);
    ASSERT_TRUE(recorded.Start());
    recorded.Run(60 * 20);
    engine::InputLog log = *recorded.Recording();
    std::int64_t changed = 0;
    for (engine::InputLogEvent& e : log.events)
    {
        if (e.record.kind == engine::InputRecordKind::GamepadStick && e.record.value.x != 0.0f && e.frame > 30)
        {
            e.record.value.x = -e.record.value.x;
            changed = e.frame;
            break;
        }
    }
    ASSERT_GT(changed, 0);
    HeadlessMatchOptions again = Options(data, 5);
    again.level = "levels/test_small";
    again.replay = &log;
    HeadlessMatch replayed(again);
    ASSERT_TRUE(replayed.Start());
    replayed.Run(60 * 20);
    ASSERT_TRUE(replayed.Replay()->FirstDivergence().has_value());
    // The stick lands in that frame's input phase; the character's fixed step has already
    // run by then, so the difference shows in the next frame's state.
    EXPECT_EQ(*replayed.Replay()->FirstDivergence(), changed + 1);
}

} // namespace
