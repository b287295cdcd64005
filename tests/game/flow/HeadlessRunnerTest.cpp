/*
 * Plays a level through HeadlessRunner::PlayLevel and checks that the parts of the returned result
 * agree with one another; a second test expects an error instead of a result. Each test gives the
 * runner its own temporary data directory, so progress saved by one run does not reach the other.
 * The winner is not fixed in advance: gold, progress and the described text are derived from
 * result.playerWon.
 */
#include "game/flow/HeadlessRunner.h"

#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{

using GameFlow::HeadlessRunner;
using GameFlow::HeadlessRunOptions;

TEST(FlowHeadlessRunner, PlaysLevelZeroThroughTheRealFlowAndReportsTheResult)
{
    engine::testing::TempDirectory data("gb-headless");
    HeadlessRunOptions options;
    options.dataDirectory = data.Path();
    options.echoLog = false;
    const auto run = HeadlessRunner::PlayLevel(options);
    // Stops the test here on a failed run, before Value() is read below.
    ASSERT_TRUE(run.IsOk()) << run.Error();
    const GameFlow::HeadlessRunResult& result = run.Value();
    EXPECT_EQ(result.levelIndex, 0);
    EXPECT_EQ(result.levelPath, "levels/level_0");
    // Accepts 60.3 to 60.7 seconds, so a match that ends early fails here.
    EXPECT_NEAR(result.matchSeconds, 60.5, 0.2) << "the countdown ran out";
    EXPECT_GT(result.playerTiles + result.opponentTiles, 0);
    EXPECT_EQ(result.playerWon, result.playerTiles >= result.opponentTiles)
        << "more tiles wins, ties to the player";
    // The level's reward is 100: a win pays it and a bonus of 50 to 199, a loss on time half of it.
    const int base = result.playerWon ? 100 : 50;
    // A win must pay 150 to 299 gold, a loss 100 to 249.
    EXPECT_GE(result.goldPaid, base + 50);
    EXPECT_LT(result.goldPaid, base + 200);
    // Progress counts from 0 and the level number from 1, so a win gives 1 and 2, a loss 0 and 1.
    EXPECT_EQ(result.progressAfter, result.playerWon ? 1 : 0);
    EXPECT_EQ(result.levelNumberAfter, result.playerWon ? 2 : 1);
    const std::string text = HeadlessRunner::Describe(result);
    EXPECT_NE(text.find(result.playerWon ? "winner: player" : "winner: opponent"), std::string::npos) << text;
    EXPECT_NE(text.find("tiles: player " + std::to_string(result.playerTiles)), std::string::npos) << text;
    EXPECT_NE(text.find("gold paid: " + std::to_string(result.goldPaid)), std::string::npos) << text;
}

TEST(FlowHeadlessRunner, ALevelOutsideTheListIsRefusedByName)
{
    engine::testing::TempDirectory data("gb-headless");
    HeadlessRunOptions options;
    options.dataDirectory = data.Path();
    options.echoLog = false;
    options.level = 9;
    const auto run = HeadlessRunner::PlayLevel(options);
    ASSERT_FALSE(run.IsOk());
    EXPECT_EQ(run.Error(), "headless run: level 9 is not one of the 5 levels");
}

} // namespace
