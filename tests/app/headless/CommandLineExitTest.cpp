#include "RefusedCommandLines.h"
#include "RunGame.h"

#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{

using gbtest::RunGame;

// What the executable does with a command line: its exit code and a line of its standard error.
struct ExitCase
{
    std::vector<std::string> args;
    int exitCode;
    const char* err; // a part of standard error ("" when it must say nothing there)
};

// Every refused command line ends the program at once with exit code 2, its message and the
// usage, before any window, match or save is touched.
TEST(AppCommandLineExit, EveryRefusedLineExitsWithTwoAndItsMessage)
{
    engine::testing::TempDirectory dir("gb-cli");
    for (const gbtest::RefusedCommandLine& c : gbtest::kRefusedCommandLines)
    {
        const auto run = RunGame(c.args, dir.Path());
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(std::string("groundbreak: ") + c.message + "\n"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("usage: groundbreak"), std::string::npos) << c.message;
        EXPECT_TRUE(run.out.empty()) << c.message << ": " << run.out;
    }
}

TEST(AppCommandLineExit, ModesThatRunSayWhatTheyDid)
{
    engine::testing::TempDirectory dir("gb-cli");
    const ExitCase cases[] = {
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--headless", "--level", "99"},
         2,
         "option --level: there is no level 99; the game has levels 0 to 31"},
        {{"--script", "missing.txt"}, 1, "missing.txt: cannot read: No such file or directory"},
        {{"--replay", "missing.rec"}, 1, "missing.rec"},
    };
    for (const ExitCase& c : cases)
    {
        const auto run = RunGame(c.args, dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << "\n" << run.err;
        if (*c.err)
        {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
}

// One autoplay match writes its report too: the same document as a batch, with one match.
TEST(AppCommandLineExit, ReportWorksWithASingleMatch)
{
    engine::testing::TempDirectory dir("gb-cli");
    const auto run = RunGame({"--headless", "--autoplay", "--seed", "3", "--report", "one.json"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    auto report = engine::JsonDocument::LoadFile(dir / "one.json");
    ASSERT_TRUE(report) << report.Error();
    const engine::Json& root = report.Value().Root();
    EXPECT_EQ(root["matches"], 1);
    ASSERT_EQ(root["match_list"].size(), 1u);
    EXPECT_EQ(root["match_list"][0]["seed"], 3);
    EXPECT_GT(root["match_list"][0]["gold_paid"].get<int>(), 0);
}

} // namespace
