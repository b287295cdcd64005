// The executable killed right after each fsync of its save database, in turn, during a
// scripted session of matches (won and lost) and purchases: whatever the moment, the store it
// leaves opens untouched and holds a state that an uninterrupted run passes through between two
// game events. Each store is one of the run's commits (a kill after fsync k leaves the commits
// up to k), and from each to the next the saves move by one whole event
// (tests/game/save/SaveTransitions.h), so every one is such a state.
#include "KilledRun.h"
#include "tests/game/save/SaveTransitions.h"

#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const std::vector<std::string> kUpgrades = {"Blast Radius", "Brick Capacity", "Speed"};

// Two matches played by the bot (won or lost, whichever the seed gives), purchases after each.
const char* const kSession = "expect MainMenu within 30s\n"
                             "press PlayButton\n"
                             "expect LevelSelectionScreen\n"
                             "press LevelSelectButton#1\n"
                             "expect Hud within 30s\n"
                             "autoplay on\n"
                             "expect LevelCompleteScreen|GameoverScreen within 300s\n"
                             "dump\n"
                             "press NextButton|MenuButton\n"
                             "expect MainMenu within 30s\n"
                             "press \"Blast Radius\"\n"
                             "press Speed\n"
                             "wait 5 frames\n"
                             "press PlayButton\n"
                             "expect LevelSelectionScreen\n"
                             "press LevelSelectButton#1\n"
                             "expect Hud within 30s\n"
                             "autoplay on\n"
                             "expect LevelCompleteScreen|GameoverScreen within 300s\n"
                             "dump\n"
                             "press NextButton|MenuButton\n"
                             "expect MainMenu within 30s\n"
                             "press \"Brick Capacity\"\n"
                             "press \"Blast Radius\"\n"
                             "wait 5 frames\n"
                             "quit\n";

struct Outcome
{
    int exitCode = 0;
    std::string out;
    std::string error;       // what went wrong reading the store back
    gbtest::SaveState state; // the store it left
    bool movedAside = false;
};

// One run of the session on fresh saves in `dir`, killed right after sync `killAt` (0: never).
Outcome RunSession(const fs::path& dir, const fs::path& script, long killAt, int seed)
{
    fs::create_directories(dir);
    const fs::path saves = dir / "saves";
    Outcome o;
    const gbtest::GameRun run = gbtest::RunKilledAfterFsync(
        {"--script", script.string(), "--data-dir", saves.string(), "--seed", std::to_string(seed)}, dir,
        saves / "groundbreak.db", killAt);
    o.exitCode = run.exitCode;
    o.out = run.out;
    const gbtest::GameRun dump = gbtest::RunGame({"--dump-save", "--data-dir", saves.string()}, dir);
    for (const auto& entry : fs::directory_iterator(saves))
    {
        o.movedAside =
            o.movedAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    if (dump.exitCode != 0)
    {
        o.error = "--dump-save failed: " + dump.err;
        return o;
    }
    auto values = engine::JsonDocument::Parse(dump.out, "dump");
    if (!values || !values.Value().Root().is_object())
    {
        o.error = "--dump-save printed no object: " + dump.out;
        return o;
    }
    std::vector<std::pair<std::string, engine::StoreValue>> entries;
    for (const auto& [key, value] : values.Value().Root().items())
    {
        if (value.is_number_integer())
        {
            entries.emplace_back(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        }
    }
    o.state = gbtest::SaveState::Of(entries, kUpgrades);
    return o;
}

TEST(AppSaveCrash, AKillAfterEveryFsyncLeavesAStateBetweenTwoEvents)
{
    engine::testing::TempDirectory dir("gb-save-crash");
    const fs::path script = dir / "session.script";
    gbtest::WriteFile(script, kSession);
    // A seed whose session wins at least once, so that wins, losses or purchases after a win
    // are all among the moments killed.
    int seed = 0;
    Outcome whole;
    for (int candidate = 1; candidate <= 6 && seed == 0; ++candidate)
    {
        whole = RunSession(dir / ("whole-" + std::to_string(candidate)), script, 0, candidate);
        ASSERT_EQ(whole.exitCode, 0) << whole.out;
        ASSERT_EQ(whole.error, "");
        if (whole.out.find("\"screen\":\"LevelCompleteScreen\"") != std::string::npos)
        {
            seed = candidate;
        }
    }
    ASSERT_NE(seed, 0) << "the bot lost every seed tried";
    const long syncs = gbtest::LoggedSyncs(dir / ("whole-" + std::to_string(seed)) / "fsyncs.log");
    ASSERT_GE(syncs, 4) << "the session stores something";

    std::vector<Outcome> killed(static_cast<std::size_t>(syncs));
    std::atomic<long> next{1};
    std::vector<std::thread> workers;
    const unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
    {
        workers.emplace_back(
            [&]
            {
                for (long k; (k = next++) <= syncs;)
                {
                    killed[static_cast<std::size_t>(k - 1)] =
                        RunSession(dir / ("killed-" + std::to_string(k)), script, k, seed);
                }
            });
    }
    for (std::thread& w : workers)
    {
        w.join();
    }

    gbtest::SaveState before = gbtest::SaveState::Of({}, kUpgrades);
    for (long k = 1; k <= syncs; ++k)
    {
        const Outcome& o = killed[static_cast<std::size_t>(k - 1)];
        ASSERT_EQ(o.exitCode, -1) << "not killed after sync " << k << ":\n" << o.out;
        ASSERT_EQ(o.error, "") << "after sync " << k;
        EXPECT_FALSE(o.movedAside) << "after sync " << k << ": the save was taken for a damaged one";
        EXPECT_EQ(gbtest::CheckTransition(before, o.state, 150), "")
            << "after sync " << k << ": from " << before.Describe() << " to " << o.state.Describe();
        before = o.state;
    }
    EXPECT_EQ(gbtest::CheckTransition(before, whole.state, 150), "")
        << "to the uninterrupted end: from " << before.Describe() << " to " << whole.state.Describe();
}

} // namespace
