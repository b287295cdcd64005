#include "RunGame.h"

#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// How a run ended after a signal, and what it printed.
struct Signalled
{
    int status = 0;   // as waitpid gives it
    std::string seen; // standard output before the marker
    std::string err;  // standard error
};

// Runs the game with `args` in `directory` (its temporary files in directory/tmp, which must
// exist), reads its standard output until a line equal to `marker` (or the end), then sends it
// `signal` and waits for it to end.
Signalled RunUntilThenSignal(const std::vector<std::string>& args, const fs::path& directory,
                             const std::string& marker, int signal)
{
    Signalled result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        return result;
    }
    const fs::path err = directory / "signalled.err";
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(e, STDERR_FILENO);
        if (chdir(directory.c_str()) != 0)
        {
            _exit(126);
        }
        // A killed run cannot remove its private notes folder: it is left in this test's folder.
        setenv("TMPDIR", (directory / "tmp").c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        std::signal(signal, SIG_DFL); // not ignored, whatever the test was started with
        std::vector<std::string> copies = args;
        std::string exe = GB_GROUNDBREAK_EXE;
        std::vector<char*> argv{exe.data()};
        for (std::string& a : copies)
        {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string line;
    char c = 0;
    // No marker: the signal goes once the run has made its notes folder, a moment into it.
    for (int i = 0; marker.empty() && i < 600 && fs::is_empty(directory / "tmp"); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (marker.empty())
    {
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    while (!marker.empty() && read(pipeFds[0], &c, 1) == 1)
    {
        if (c != '\n')
        {
            line += c;
            continue;
        }
        if (line == marker)
        {
            break;
        }
        result.seen += line + "\n";
        line.clear();
    }
    kill(pid, signal);
    waitpid(pid, &result.status, 0);
    close(pipeFds[0]);
    result.err = gbtest::ReadFile(err);
    return result;
}

// Killed with SIGKILL: no destructor, no quit, no flush runs. Returns what it printed before
// the marker.
std::string RunUntilThenKill(const std::vector<std::string>& args, const fs::path& directory,
                             const std::string& marker)
{
    fs::create_directories(directory / "tmp");
    const Signalled run = RunUntilThenSignal(args, directory, marker, SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << "it ended before the kill:\n"
                                                                            << run.seen;
    return run.seen;
}

// The player wins the first level (the bot plays it) on the real saves; the moment the
// level-complete screen is up the process is killed without a chance to save anything more.
// On restart the saves hold the next level, the next level number and the gold the win paid.
TEST(AppCrashSafety, KilledRightAfterAWinKeepsProgressAndGold)
{
    engine::testing::TempDirectory dir("gb-crash");
    gbtest::WriteFile(dir / "win.script", "expect MainMenu within 30s\n"
                                          "press PlayButton\n"
                                          "expect LevelSelectionScreen\n"
                                          "press LevelSelectButton#1\n"
                                          "expect Hud within 30s\n"
                                          "autoplay on\n"
                                          "expect LevelCompleteScreen|GameoverScreen within 300s\n"
                                          "dump\n"
                                          "print settled\n"
                                          "wait 600s\n");
    // The bot wins most seeds; a lost one is tried again with the next seed on fresh saves.
    for (int seed = 1; seed <= 6; ++seed)
    {
        const fs::path saves = dir / ("saves-" + std::to_string(seed));
        const std::string shown = RunUntilThenKill(
            {"--script", "win.script", "--data-dir", saves.string(), "--seed", std::to_string(seed)},
            dir.Path(), "settled");
        ASSERT_TRUE(shown.find("\"screen\":\"") != std::string::npos) << "the match did not end:\n" << shown;
        if (shown.find("\"screen\":\"LevelCompleteScreen\"") == std::string::npos)
        {
            continue;
        }
        const auto dump = gbtest::RunGame({"--dump-save", "--data-dir", saves.string()}, dir.Path());
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        auto saved = engine::JsonDocument::Parse(dump.out, "saves");
        ASSERT_TRUE(saved) << saved.Error() << dump.out;
        const engine::Json& values = saved.Value().Root();
        EXPECT_EQ(values.value("LevelProgress", -1), 1) << dump.out;
        EXPECT_EQ(values.value("DummyLevelNumber", -1), 2) << dump.out;
        // The first level pays its reward and a bonus of 50 to 199.
        EXPECT_GE(values.value("Currency", 0), 150) << dump.out;
        EXPECT_LE(values.value("Currency", 0), 299) << dump.out;
        return;
    }
    FAIL() << "the bot lost every seed tried";
}

struct StopCase
{
    const char* name;
    std::vector<std::string> args; // "SAVES" stands for the saves folder
    const char* marker;            // the line of standard output after which the signal goes
    int signal;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppStopSignal : public ::testing::TestWithParam<StopCase>
{
};

// SIGTERM, SIGHUP or SIGINT in the middle of a run without a window: the run ends its session
// the normal way (the private notes folder removed, the data folder's lock let go, said on
// standard error) and then ends by that signal, as its sender expects.
TEST_P(AppStopSignal, EndsTheRunTheNormalWayAndThenByTheSignal)
{
    engine::testing::TempDirectory dir("gb-stop");
    fs::create_directories(dir / "tmp");
    gbtest::WriteFile(dir / "idle.script", "expect MainMenu within 30s\nprint ready\nwait 3600s\n");
    gbtest::WriteFile(dir / "match.script", "expect MainMenu within 30s\n"
                                            "press PlayButton\n"
                                            "expect LevelSelectionScreen\n"
                                            "press LevelSelectButton#1\n"
                                            "expect Hud within 30s\n"
                                            "print ready\n"
                                            "autoplay on\n"
                                            "wait 3600s\n");
    const fs::path saves = dir / "saves";
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
    {
        a = a == "SAVES" ? saves.string() : a;
    }
    const Signalled run = RunUntilThenSignal(args, dir.Path(), GetParam().marker, GetParam().signal);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status << "\n" << run.seen << run.err;
    EXPECT_EQ(WTERMSIG(run.status), GetParam().signal) << run.err;
    EXPECT_NE(run.err.find("groundbreak: stopped by SIG"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the private notes folder is left behind";
    if (fs::exists(saves))
    {
        gbtest::WriteFile(dir / "quit.script", "expect MainMenu within 30s\nquit\n");
        const auto again = gbtest::RunGame(
            {"--script", (dir / "quit.script").string(), "--data-dir", saves.string()}, dir.Path());
        EXPECT_EQ(again.exitCode, 0) << "the saves are free again: " << again.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    App, AppStopSignal,
    ::testing::Values(
        StopCase{
            "ScriptInTheMenuOnSaves", {"--script", "idle.script", "--data-dir", "SAVES"}, "ready", SIGTERM},
        StopCase{"ScriptMidMatch", {"--script", "match.script"}, "ready", SIGHUP},
        // A batch prints nothing before its table: the signal goes once it has begun.
        StopCase{"Batch", {"--headless", "--autoplay", "--matches", "400", "--jobs", "2"}, "", SIGINT}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
