#include "app/headless/CommandLine.h"

#include <gtest/gtest.h>

namespace
{

using app::AppMode;
using app::ParseCommandLine;

TEST(AppCommandLine, ParsesTheOptionsAndChoosesTheMode)
{
    const auto r = ParseCommandLine({"--headless", "--level", "3", "--seed", "42", "--data-dir", "/tmp/data"});
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_EQ(r.Value().mode, AppMode::Headless);
    EXPECT_EQ(r.Value().level, 3);
    EXPECT_EQ(r.Value().seed, 42u);
    EXPECT_EQ(r.Value().dataDir, "/tmp/data");

    const auto shot = ParseCommandLine({"--screenshot", "out.png", "--frames", "7", "--autoplay", "--skill", "0.5"});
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
    const ModeCase modes[] = {
        {{}, AppMode::Desktop},
        {{"--demo"}, AppMode::Desktop},
        {{"--headless", "--autoplay"}, AppMode::Headless},
        {{"--headless", "--autoplay", "--matches", "4", "--jobs", "2"}, AppMode::Batch},
        {{"--script", "s.txt"}, AppMode::Script},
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
    struct Case
    {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--level"}, "option --level needs a value (N)"},
        {{"--level", "x"}, "option --level needs a level number of 0 or more, got 'x'"},
        {{"--level", "-1"}, "option --level needs a level number of 0 or more, got '-1'"},
        {{"--seed", "-5"}, "option --seed needs a whole number of 0 or more, got '-5'"},
        {{"--frames", "0"}, "option --frames needs a frame count of 1 or more, got '0'"},
        {{"--skill", "2", "--autoplay"}, "option --skill needs a number from 0 to 1, got '2'"},
        {{"--matches", "0"}, "option --matches needs a count of 1 or more, got '0'"},
        {{"--data-dir", ""}, "option --data-dir needs a folder"},
        {{"--headless", "--screenshot", "a.png"}, "option --screenshot cannot be combined with --headless"},
        {{"--headless", "--frames", "9"}, "option --frames cannot be combined with --headless"},
        {{"--frames", "9"}, "option --frames needs --screenshot (it counts the frames before the picture)"},
        {{"--headless", "--skill", "0.5"}, "option --skill goes with --autoplay or --script (it sets the bot's skill)"},
        {{"--demo", "--headless"}, "option --demo cannot be combined with --headless"},
        {{"--demo", "--autoplay"},
         "option --autoplay cannot be combined with --demo (the renderer's test field has no menus or battles)"},
        {{"--demo", "--level", "1"},
         "option --level cannot be combined with --demo (the renderer's test field has no menus or battles)"},
        {{"--headless", "--autoplay", "--jobs", "4"},
         "option --jobs needs --matches above 1 (one match runs on one thread)"},
        {{"--headless", "--matches", "3"}, "option --matches goes with --autoplay"},
        {{"--headless", "--report", "r.json"}, "option --report goes with --autoplay"},
        {{"--autoplay", "--matches", "3"},
         "option --matches is not used in the window; it goes with --headless or a mode without a window"},
        {{"--record", "m.rec"},
         "option --record is not used in the window; it goes with --headless or a mode without a window"},
        {{"--headless", "--autoplay", "--matches", "3", "--record", "m.rec"},
         "option --record cannot be combined with --matches above 1"},
        {{"--script", "s.txt", "--screenshot", "a.png"}, "option --screenshot cannot be combined with --script"},
        {{"--script", "s.txt", "--level", "2"}, "option --level cannot be combined with --script"},
        {{"--script", "s.txt", "--autoplay"}, "option --autoplay cannot be combined with --script"},
        {{"--script", "s.txt", "--matches", "2"}, "option --matches cannot be combined with --script"},
        {{"--replay", "m.rec", "--seed", "3"}, "option --seed cannot be combined with --replay"},
        {{"--replay", "m.rec", "--data-dir", "/tmp/x"}, "option --data-dir cannot be combined with --replay"},
        {{"--replay", "m.rec", "--record", "n.rec"}, "option --record cannot be combined with --replay"},
        {{"--replay", "m.rec", "--script", "s.txt"}, "option --replay cannot be combined with --script"},
        {{"--script", "s.txt", "--dump-save"}, "option --script cannot be combined with --dump-save"},
        {{"--dump-save", "--level", "1"}, "option --level cannot be combined with --dump-save"},
    };
    for (const Case& c : cases)
    {
        const auto r = ParseCommandLine(c.args);
        ASSERT_FALSE(r.IsOk()) << c.message;
        EXPECT_EQ(r.Error(), c.message);
    }
}

TEST(AppCommandLine, UsageListsEveryOptionOfTheTableAndTheScriptSteps)
{
    const std::string usage = app::Usage();
    for (const app::OptionSpec& spec : app::OptionTable())
    {
        EXPECT_NE(usage.find(std::string("  ") + spec.name), std::string::npos) << spec.name;
    }
    for (const char* step : {"wait 2.5s", "expect MainMenu", "press PlayButton", "level N", "dump", "quit"})
    {
        EXPECT_NE(usage.find(step), std::string::npos) << step;
    }
    EXPECT_NE(usage.find("exit codes"), std::string::npos);
}

} // namespace
