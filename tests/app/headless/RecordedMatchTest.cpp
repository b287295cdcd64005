// A match recorded by an earlier build and kept in the repository replays frame for frame: the
// state hash of every frame is the one recorded. A change that moves the simulation on purpose
// (a float-level change in physics) fails here; it records anew with
//   groundbreak --headless --autoplay --seed 7 --record tests/app/headless/data/autoplay-seed7.rec
// and its commit message says why the hash moved.
#include "RunGame.h"

#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{

TEST(AppRecordedMatch, TheKeptRecordingOfSeedSevenReplays)
{
    engine::testing::TempDirectory dir("gb-recorded");
    const auto run = gbtest::RunGame({"--replay", GB_RECORDING_SEED7}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("verified: 3771 frames"), std::string::npos) << run.out;
}

} // namespace
