#include "app/headless/BalanceRun.h"

#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{

// The difficulty curve's tool on two levels (one with a cannon), short matches: every level
// and skill gets its matches played to a result, the page names both levels, and the figures
// do not depend on the number of threads.
TEST(BalanceRun, PlaysEveryLevelAtEverySkillIntoATableWhateverTheThreads)
{
    engine::testing::TempDirectory data("gb-balance-run");
    BalanceRunOptions options;
    options.levels = {0, 4};
    options.matches = 2;
    options.matchTime = 8;
    options.seed = 3;
    options.dataDirectory = data.Path();
    options.commandLine = "groundbreak --balance x.md --levels 0,4";
    options.jobs = 3;
    const auto spread = BalanceRun::Run(options);
    ASSERT_TRUE(spread) << spread.Error();
    options.jobs = 1;
    const auto alone = BalanceRun::Run(options);
    ASSERT_TRUE(alone) << alone.Error();

    const BalanceReport& report = spread.Value();
    EXPECT_EQ(report.Errors(), 0);
    ASSERT_EQ(report.levels.size(), 2u);
    for (std::size_t l = 0; l < report.levels.size(); ++l)
    {
        const BalanceLevel& level = report.levels[l];
        ASSERT_EQ(level.cells.size(), 3u) << level.name;
        for (std::size_t s = 0; s < level.cells.size(); ++s)
        {
            const BalanceCell& cell = level.cells[s];
            const BalanceCell& same = alone.Value().levels[l].cells[s];
            EXPECT_EQ(cell.played, 2) << level.name;
            EXPECT_EQ(cell.won, same.won) << level.name << ": the same seeds on one thread";
            EXPECT_EQ(cell.fell, same.fell) << level.name;
            EXPECT_DOUBLE_EQ(cell.shareSum, same.shareSum) << level.name;
        }
    }
    EXPECT_NE(report.levels[1].field.find("cannon"), std::string::npos) << report.levels[1].field;
    const std::string page = report.Markdown();
    for (const char* part : {"groundbreak --balance x.md --levels 0,4", "Level 0: the meadow",
                             "Level 4: the first cannon", "The curve at skill 0.75", "first level won"})
    {
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    }
}

} // namespace
