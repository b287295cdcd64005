/*
 * Checks the command line parser without starting the game: which mode a set of options selects,
 * which values it stores, which lines it refuses, and what the usage text lists. The refused lines
 * come from the table in RefusedCommandLines.h, and the usage text is compared with the program's
 * own option and control tables, so a new entry there is covered without a change here.
 */
#include "app/headless/CommandLine.h"

#include "RefusedCommandLines.h"

#include "game/ui/Controls.h"

#include <gtest/gtest.h>

namespace
{

using app::AppMode;
using app::ParseCommandLine;

TEST(AppCommandLine, ParsesTheOptionsAndChoosesTheMode)
{
    const auto r =
        ParseCommandLine({"--headless", "--level", "3", "--seed", "42", "--data-dir", "/tmp/data"});
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_EQ(r.Value().mode, AppMode::Headless);
    EXPECT_EQ(r.Value().level, 3);
    EXPECT_EQ(r.Value().seed, 42u);
    EXPECT_EQ(r.Value().dataDir, "/tmp/data");

    // A screenshot with --autoplay but no --headless stays in desktop mode.
    const auto shot =
        ParseCommandLine({"--screenshot", "out.png", "--frames", "7", "--autoplay", "--skill", "0.5"});
    ASSERT_TRUE(shot.IsOk()) << shot.Error();
    EXPECT_EQ(shot.Value().mode, AppMode::Desktop);
    EXPECT_EQ(shot.Value().screenshot, "out.png");
    EXPECT_EQ(shot.Value().frames, 7);
    EXPECT_FLOAT_EQ(shot.Value().skill, 0.5f);

    struct ModeCase
    {
        std::vector<std::string> args;
        AppMode mode;
    };
    // The same options can lead to different modes: --headless --autoplay is one headless match,
    // and adding --matches 4 makes it a batch. --sound-log is accepted with both a script and a
    // headless run and changes neither mode.
    const ModeCase modes[] = {
        {{}, AppMode::Desktop},
        {{"--demo"}, AppMode::Desktop},
        {{"--headless", "--autoplay"}, AppMode::Headless},
        {{"--headless", "--autoplay", "--matches", "4", "--jobs", "2"}, AppMode::Batch},
        {{"--script", "s.txt"}, AppMode::Script},
        {{"--script", "s.txt", "--sound-log", "cues.log"}, AppMode::Script},
        {{"--headless", "--sound-log", "cues.log"}, AppMode::Headless},
        {{"--replay", "m.rec"}, AppMode::Replay},
        {{"--dump-save"}, AppMode::DumpSave},
    };
    for (const ModeCase& c : modes)
    {
        const auto parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed.IsOk()) << parsed.Error();
        EXPECT_EQ(parsed.Value().mode, c.mode) << (c.args.empty() ? "" : c.args[0]);
    }
    EXPECT_TRUE(ParseCommandLine({"--help"}).Value().help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).Value().version);
}

// Every option a mode does not use is refused, naming the option and what it cannot go with.
TEST(AppCommandLine, RefusesWhatTheModeDoesNotUseNamingThePair)
{
    for (const gbtest::RefusedCommandLine& c : gbtest::kRefusedCommandLines)
    {
        const auto r = ParseCommandLine(c.args);
        ASSERT_FALSE(r.IsOk()) << c.message;
        // The whole message is compared, not a part of it, so any rewording has to be made in the
        // shared table too.
        EXPECT_EQ(r.Error(), c.message);
    }
}

TEST(AppCommandLine, UsageListsEveryOptionOfTheTableAndTheScriptSteps)
{
    const std::string usage = app::Usage();
    for (const app::OptionSpec& spec : app::OptionTable())
    {
        // The two leading spaces are the indent of a list entry, so a mention of the option in the
        // middle of a sentence does not count.
        EXPECT_NE(usage.find(std::string("  ") + spec.name), std::string::npos) << spec.name;
    }
    for (const char* step : {"wait 2.5s", "expect MainMenu", "press PlayButton", "level N", "dump", "quit"})
    {
        EXPECT_NE(usage.find(step), std::string::npos) << step;
    }
    EXPECT_NE(usage.find("exit codes"), std::string::npos);
}

// --help prints the controls table, each control on its own line with its keys and pad button.
TEST(AppCommandLine, UsageListsEveryControl)
{
    const std::string usage = app::Usage();
    for (const GameFlow::ControlLine& control : GameFlow::Controls::Table())
    {
        const std::size_t at = usage.find(std::string("  ") + control.action);
        ASSERT_NE(at, std::string::npos) << control.action;
        // Cuts out this control's line, up to the line break, so keys listed for another control
        // cannot satisfy the checks below.
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_NE(line.find(control.keyboard), std::string::npos) << line;
        // An empty gamepad text means the control has no pad button, and there is nothing to look
        // for.
        if (*control.gamepad)
        {
            EXPECT_NE(line.find(control.gamepad), std::string::npos) << line;
        }
    }
    // Pins the column layout: the key starts 16 characters after the start of the action, 11 for
    // its name and 5 spaces.
    EXPECT_NE(usage.find("Drop a bomb     Space"), std::string::npos) << usage;
}

} // namespace
