#include "RunGame.h"

#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Runs the game with `args` in `directory`, reads its standard output until a line equal to
// `marker` (or the end), then kills it with SIGKILL: no destructor, no quit, no flush runs.
// Returns what it printed before the marker.
std::string RunUntilThenKill(const std::vector<std::string>& args, const fs::path& directory, const std::string& marker)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(directory.c_str()) != 0)
        {
            _exit(126);
        }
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
    std::string seen;
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1)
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
        seen += line + "\n";
        line.clear();
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended before the kill:\n" << seen;
    return seen;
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
            {"--script", "win.script", "--data-dir", saves.string(), "--seed", std::to_string(seed)}, dir.Path(),
            "settled");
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

} // namespace
