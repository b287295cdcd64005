/*
 * Plays two matches over two jobs from seed 4 in a temporary data directory, then prints the
 * report as a table and as JSON for reading.
 */
#include "engine/testing/TempDirectory.h"
#include "game/autoplay/AutoplayRun.h"

#include <gtest/gtest.h>

namespace
{

TEST(AutoplayRun, ScratchTwoMatchesOverTwoJobs)
{
    engine::testing::TempDirectory data("gb-autoplay-run");
    AutoplayRunOptions options;
    options.matches = 2;
    options.jobs = 2;
    options.seed = 4;
    options.dataDirectory = data.Path();
    const AutoplayRunReport report = AutoplayRun::Run(options);
    std::printf("%s", AutoplayRun::Table(report).c_str());
    std::printf("%s", AutoplayRun::Json(report).c_str());
}

} // namespace
