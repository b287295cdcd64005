/*
 * Pins down what the command line parser accepts, what it refuses and what the usage text
 * mentions. A parse yields either the filled options or an error text, and the tests read both
 * sides of that result. They share no state, so they can run in any order.
 */
#include "app/headless/CommandLine.h"

#include <gtest/gtest.h>

namespace
{

using app::ParseCommandLine;

TEST(AppCommandLine, ParsesEveryOption)
{
    const auto r = ParseCommandLine({"--headless", "--level", "3", "--seed", "42", "--data-dir", "/tmp/data"});
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_TRUE(r.Value().headless);
    EXPECT_EQ(r.Value().level, 3);
    EXPECT_EQ(r.Value().seed, 42u);
    EXPECT_EQ(r.Value().dataDir, "/tmp/data");

    const auto shot = ParseCommandLine({"--screenshot", "out.png", "--frames", "7", "--demo", "--autoplay"});
    ASSERT_TRUE(shot.IsOk()) << shot.Error();
    EXPECT_EQ(shot.Value().screenshot, "out.png");
    EXPECT_EQ(shot.Value().frames, 7);
    EXPECT_TRUE(shot.Value().demo);
    EXPECT_TRUE(shot.Value().autoplay);

    EXPECT_TRUE(ParseCommandLine({"--help"}).Value().help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).Value().version);
    // An empty command line is valid. The level is an optional, so "no level given" stays distinct
    // from level 0.
    const auto none = ParseCommandLine({});
    EXPECT_FALSE(none.Value().headless);
    EXPECT_FALSE(none.Value().autoplay);
    EXPECT_FALSE(none.Value().level.has_value());
}

TEST(AppCommandLine, BadInputNamesTheOption)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* mention;
    };
    // The rows cover an unknown option, missing values, numbers that are malformed or out of range
    // ("3z" must not be read as 3), and two options that are refused together.
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--level"}, "--level"},
        {{"--level", "x"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--level", "3z"}, "--level"},
        {{"--seed", "-5"}, "--seed"},
        {{"--frames", "0"}, "--frames"},
        {{"--screenshot"}, "--screenshot"},
        {{"--data-dir"}, "--data-dir"},
        {{"--headless", "--screenshot", "a.png"}, "--headless"},
    };
    for (const Case& c : cases)
    {
        const auto r = ParseCommandLine(c.args);
        // Error is read next, so a case that parses unexpectedly ends the test here.
        ASSERT_FALSE(r.IsOk()) << c.args[0];
        EXPECT_NE(r.Error().find(c.mention), std::string::npos) << r.Error();
    }
}

TEST(AppCommandLine, UsageListsEveryOption)
{
    const std::string usage = app::Usage();
    // This list is kept by hand: a new option is only covered once it is added here.
    for (const char* opt : {"--headless", "--level", "--seed", "--data-dir", "--screenshot", "--frames", "--autoplay", "--help",
                            "--version"})
    {
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
    }
}

} // namespace
