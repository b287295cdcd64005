#include "game/session/GameSession.h"

#include "engine/replay/InputReplayer.h"
#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{

// A battle on its own, the bot on the player's side.
GameSessionOptions Battle(const engine::testing::TempDirectory& data, std::uint64_t seed,
                          const std::string& level = "levels/level_0")
{
    GameSessionOptions options;
    options.notesDirectory = data.Path();
    options.seed = seed;
    options.battle = BattleOnly{level, 0, true};
    return options;
}

// Runs frames until the session's first battle has a result or `maxFrames` ran.
const MatchFigures& RunBattle(GameSession& session, std::int64_t maxFrames)
{
    while (session.Frames() < maxFrames && session.MatchesFinished() == 0 && session.Frame())
    {
    }
    return session.Figures();
}

// The bot plays a whole match on the first level through the input alone: it drops bombs,
// rebuilds what they broke, never falls, and the match ends on time with the tiles counted.
TEST(GameSessionBattle, TheBotPlaysAWholeMatch)
{
    engine::testing::TempDirectory data("gb-session");
    GameSession session(Battle(data, 3));
    const engine::Status started = session.Boot();
    ASSERT_TRUE(started) << started.Error();
    session.SetAutoplay(true);
    const MatchFigures& f = RunBattle(session, 60 * 90);
    EXPECT_NE(f.result, MatchResult::Unfinished) << "a 60 s match ends within 90 s";
    EXPECT_NE(f.result, MatchResult::Fell);
    EXPECT_GT(f.playerBombs, 3);
    EXPECT_GT(f.playerRebuilt, 3);
    EXPECT_GE(f.tilesDestroyed, f.playerRebuilt + f.opponentRebuilt) << "only a broken tile is rebuilt";
    EXPECT_EQ(f.playerTiles + f.opponentTiles, 80) << "every tile of the level belongs to a side";
    EXPECT_EQ(f.levelPath, "levels/level_0");
    EXPECT_GT(f.goldPaid, 0) << "a match on time pays";
}

// Recorded with the bot, replayed without it: every frame's state hash matches, and the
// replay ends with the same figures. The recording names its level, so the replay needs no more.
TEST(GameSessionReplay, ARecordedBattleReplaysFrameForFrame)
{
    engine::testing::TempDirectory data("gb-session");
    GameSessionOptions options = Battle(data, 11, "levels/test_small");
    options.record = true;
    GameSession recorded(options);
    ASSERT_TRUE(recorded.Boot());
    recorded.SetAutoplay(true);
    const MatchFigures played = RunBattle(recorded, 60 * 20);
    ASSERT_NE(played.result, MatchResult::Unfinished);
    const engine::InputLog log = *recorded.Recording();
    ASSERT_GT(log.events.size(), 10u) << "the bot steered and tapped";

    GameSessionOptions again;
    again.notesDirectory = data.Path();
    again.seed = 999; // the seed comes from the log
    again.replay = &log;
    GameSession replayed(again);
    ASSERT_TRUE(replayed.Boot());
    ASSERT_TRUE(replayed.Options().battle.has_value());
    EXPECT_EQ(replayed.Options().battle->level, "levels/test_small");
    const MatchFigures& figures = RunBattle(replayed, 60 * 20);
    ASSERT_NE(replayed.Replay(), nullptr);
    EXPECT_FALSE(replayed.Replay()->FirstDivergence().has_value())
        << "diverged at frame " << replayed.Replay()->FirstDivergence().value_or(0);
    EXPECT_EQ(replayed.Replay()->FramesRun(), log.frames);
    EXPECT_EQ(figures.result, played.result);
    EXPECT_EQ(figures.playerTiles, played.playerTiles);
    EXPECT_EQ(figures.playerBombs, played.playerBombs);
}

// A recording whose input was tampered with is caught as soon as the change shows.
TEST(GameSessionReplay, ATamperedRecordingNamesTheFrameWhereItDiffers)
{
    engine::testing::TempDirectory data("gb-session");
    GameSessionOptions options = Battle(data, 5, "levels/test_small");
    options.record = true;
    GameSession recorded(options);
    ASSERT_TRUE(recorded.Boot());
    recorded.SetAutoplay(true);
    RunBattle(recorded, 60 * 20);
    engine::InputLog log = *recorded.Recording();
    std::int64_t changed = 0;
    for (engine::InputLogEvent& e : log.events)
    {
        if (e.record.kind == engine::InputRecordKind::GamepadStick && e.record.value.x != 0.0f &&
            e.frame > 30)
        {
            e.record.value.x = -e.record.value.x;
            changed = e.frame;
            break;
        }
    }
    ASSERT_GT(changed, 0);
    GameSessionOptions again;
    again.notesDirectory = data.Path();
    again.replay = &log;
    GameSession replayed(again);
    ASSERT_TRUE(replayed.Boot());
    while (replayed.Frame())
    {
    }
    ASSERT_TRUE(replayed.Replay()->FirstDivergence().has_value());
    // The stick lands in that frame's input phase; the character's fixed step has already
    // run by then, so the difference shows in the next frame's state.
    EXPECT_EQ(*replayed.Replay()->FirstDivergence(), changed + 1);
}

} // namespace
