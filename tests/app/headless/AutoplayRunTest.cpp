/*
 * Plays whole matches inside the test process and checks that threads do not change them. The
 * batch runs two matches on two jobs, then PlayOne repeats the second by its index, and both the
 * figures and the frame count must agree. The same report is then turned into JSON and parsed
 * back, so the written document is held against the values in memory.
 */
#include "app/headless/AutoplayRun.h"

#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{

// Compares field by field and exactly; a figure added to MatchFigures goes unchecked until it is
// added here.
bool SameFigures(const MatchFigures& a, const MatchFigures& b)
{
    return a.result == b.result && a.playerTiles == b.playerTiles && a.opponentTiles == b.opponentTiles &&
           a.playerBombs == b.playerBombs && a.opponentBombs == b.opponentBombs &&
           a.playerRebuilt == b.playerRebuilt && a.opponentRebuilt == b.opponentRebuilt &&
           a.tilesDestroyed == b.tilesDestroyed && a.goldPaid == b.goldPaid;
}

// Two matches through the real flow on two threads: each ends with a result and the tiles
// of the level, and a match played alone with the same index comes out exactly the same.
TEST(AutoplayRun, MatchesOnThreadsPlayAsTheyWouldAlone)
{
    engine::testing::TempDirectory data("gb-autoplay-run");
    AutoplayRunOptions options;
    options.matches = 2;
    options.jobs = 2;
    options.seed = 4;
    options.dataDirectory = data.Path();
    std::int32_t heard = 0;
    const AutoplayRunReport report =
        AutoplayRun::Run(options, [&](const AutoplayMatchReport&, std::int32_t done) { heard = done; });
    EXPECT_EQ(heard, 2);
    ASSERT_EQ(report.matches.size(), 2u);
    for (const AutoplayMatchReport& m : report.matches)
    {
        EXPECT_TRUE(m.error.empty()) << m.error;
        EXPECT_NE(m.figures.result, MatchResult::Unfinished);
        EXPECT_EQ(m.figures.playerTiles + m.figures.opponentTiles, 80);
        EXPECT_GT(m.figures.playerBombs, 0);
        EXPECT_GT(m.gameSeconds, 60.0) << "boot, menus and the 60 s match";
    }
    // Each match takes the base seed plus its index: 4 + 1 = 5.
    EXPECT_EQ(report.matches[1].seed, 5u);
    // The index is 1, not 0, so the repeat must derive seed 5 by itself; it gets its own data
    // folder.
    const AutoplayMatchReport alone = AutoplayRun::PlayOne(options, 1, data.Path() / "alone");
    EXPECT_TRUE(SameFigures(alone.figures, report.matches[1].figures));
    EXPECT_EQ(alone.frames, report.matches[1].frames);

    auto json = engine::JsonDocument::Parse(AutoplayRun::Json(report), "report.json");
    ASSERT_TRUE(json) << json.Error();
    const engine::Json& root = json.Value().Root();
    EXPECT_EQ(root["matches"], 2);
    // Each match counts in exactly one of the three, so they add up to the number of matches.
    EXPECT_EQ(root["wins"].get<int>() + root["losses"].get<int>() + root["falls"].get<int>(), 2);
    ASSERT_EQ(root["match_list"].size(), 2u);
    EXPECT_EQ(root["match_list"][1]["seed"], 5);
    EXPECT_EQ(root["match_list"][1]["player_tiles"], report.matches[1].figures.playerTiles);
}

} // namespace
