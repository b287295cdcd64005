// Files and situations a player or another program can put in the game's way, through the
// executable: each is refused or worked around at once with a message naming what and where,
// with the exit code it should have, and the saves of the data folder stay as they were.
#include "RunGame.h"
#include "tests/engine/store/PrivateMounts.h"

#include "engine/core/Log.h"
#include "engine/serial/JsonDocument.h"
#include "engine/store/SqliteStore.h"
#include "engine/testing/TempDirectory.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using gbtest::RunGame;
using gbtest::WriteFile;

// The script for cases where the game is expected to come up in spite of the bad file. The same
// script serves the refused second game, whose output must then lack MainMenu.
const char* const kToMenuAndQuit = "expect MainMenu within 30s\nquit\n";

// MakeSave writes this table and ExpectTheSaveKept reads it back, so a row added here is both
// saved and checked. No value may be -1, because the check uses that for a missing key.
// AudioSettings is left out, so the case that stores a broken one does not disturb the comparison.
const std::vector<std::pair<std::string, int>> kSaved = {{"LevelProgress", 2},
                                                         {"DummyLevelNumber", 3},
                                                         {"Currency", 777},
                                                         {"CurrentGameplayLevel", 2},
                                                         {"Speed", 3}};

// A data folder holding a save with progress, gold and an upgrade.
void MakeSave(const fs::path& saves)
{
    fs::create_directories(saves);
    engine::Log log(false);
    auto store = engine::SqliteStore::Open(saves / "groundbreak.db", log);
    // A fatal assertion needs a void function and leaves only this helper; the calling test goes
    // on after it.
    ASSERT_TRUE(store) << store.Error();
    engine::StoreBatch batch;
    for (const auto& [key, value] : kSaved)
    {
        batch.SetInt(key, value);
    }
    ASSERT_TRUE(store.Value()->Apply(batch));
}

// Every value of MakeSave is still there, as --dump-save shows it.
void ExpectTheSaveKept(const fs::path& dir, const fs::path& saves)
{
    // The save is read back by the executable itself, in a run of its own after the game under
    // test has ended, so what is compared is what a player's next start would find.
    const auto dump = RunGame({"--dump-save", "--data-dir", saves.string()}, dir);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    auto values = engine::JsonDocument::Parse(dump.out, "dump");
    ASSERT_TRUE(values) << values.Error();
    for (const auto& [key, value] : kSaved)
    {
        // A key that has gone missing reads as -1, which no row of kSaved holds, so a lost value
        // fails just like a changed one.
        EXPECT_EQ(values.Value().Root().value(key, -1), value) << key << " in " << dump.out;
    }
}

// One row of the table below. setUp runs inside the test body and not when the table is built, so
// the files it makes land in that test's own temporary folder.
struct HostileCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest demands.
    const char* name;
    // Prepares the case in `dir` (the saves are in dir/saves) and returns the arguments.
    std::function<std::vector<std::string>(const fs::path& dir)> setUp;
    // 1 where the game refuses to go on, 0 where it reports the problem, carries on without the
    // bad data and quits by script.
    int exitCode;
    const char* message; // part of standard error
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// the parameter would be printed as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppHostileInput : public ::testing::TestWithParam<HostileCase>
{
};

// The good save is made first, then the case adds its trouble, and only the game run is timed. The
// environment is put back before the save is checked, because that check starts the game once more
// and must not meet the broken content.
TEST_P(AppHostileInput, IsHandledAtOnceWithAMessageAndTheSavesKept)
{
    engine::testing::TempDirectory dir("gb-hostile");
    MakeSave(dir / "saves");
    // A case may point the game at content of its own; the next case gets the usual one.
    const char* content = std::getenv("GB_CONTENT_DIR");
    // Copied into a string because a case may call setenv, after which the pointer from getenv may
    // no longer be valid.
    const std::string usualContent = content ? content : "";
    const std::vector<std::string> args = GetParam().setUp(dir.Path());
    // Started after setUp, so copying the content folder does not count against the limit. The
    // steady clock is not moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    const auto run = RunGame(args, dir.Path());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // setUp changes the environment of the whole test process, so a broken content folder would
    // otherwise outlast this case and reach later tests.
    if (usualContent.empty())
    {
        unsetenv("GB_CONTENT_DIR");
    }
    else
    {
        setenv("GB_CONTENT_DIR", usualContent.c_str(), 1);
    }
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Judged once RunGame has returned; the bound is generous so that a slow machine does not fail
    // it.
    EXPECT_LT(seconds, 120.0) << "no hang";
    ExpectTheSaveKept(dir.Path(), dir / "saves");
}

// Arguments for a script run on the save made by MakeSave. A case that needs a different data
// folder has to build its arguments itself.
std::vector<std::string> Script(const fs::path& dir, const fs::path& file)
{
    return {"--script", file.string(), "--data-dir", (dir / "saves").string()};
}

// A copy of the shipped content with level 0's file replaced by `make(file)`.
std::string ContentWithLevel0(const fs::path& dir, const std::function<void(const fs::path&)>& make)
{
    fs::copy(GB_CONTENT_SOURCE, dir / "content", fs::copy_options::recursive);
    const fs::path level = dir / "content" / "levels" / "level_0.json";
    // The shipped file has to go first: mkfifo and create_symlink both fail when the path already
    // exists.
    fs::remove(level);
    make(level);
    return (dir / "content").string();
}

// The text of the shipped level 0 with the first occurrence of `from` replaced. If `from` is not
// in the file, find gives npos and replace throws std::out_of_range, so a case that no longer
// matches the shipped level fails instead of running with an unchanged file.
std::string LevelText(const std::string& from, const std::string& to)
{
    // Read from the source folder and not from the copy, since ContentWithLevel0 has already
    // removed the copied file when it calls `make`.
    std::ifstream in(fs::path(GB_CONTENT_SOURCE) / "levels" / "level_0.json");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Most rows must end the game with exit code 1. The last two concern the saves, where the game has
// to start anyway, reach the menu and quit with 0.
INSTANTIATE_TEST_SUITE_P(
    App, AppHostileInput,
    ::testing::Values(
        HostileCase{"ScriptIsAFifo",
                    [](const fs::path& dir)
                    {
                        // Nobody ever writes to this pipe, so a plain blocking open for reading
                        // would wait forever. The game has to look at the kind of file before
                        // opening it that way.
                        mkfifo((dir / "pipe.script").c_str(), 0600);
                        return Script(dir, dir / "pipe.script");
                    },
                    1, "pipe.script: cannot read: it is a pipe (FIFO), not a regular file"},
        HostileCase{"ScriptIsDevZero", [](const fs::path& dir) { return Script(dir, "/dev/zero"); }, 1,
                    "/dev/zero: cannot read: it is a device"},
        HostileCase{"ScriptTooLarge",
                    [](const fs::path& dir)
                    {
                        // 2 << 20 is 2,097,152 bytes, the 2 MiB the message reports and twice what
                        // is allowed.
                        WriteFile(dir / "big.script", std::string(2 << 20, '#'));
                        return Script(dir, dir / "big.script");
                    },
                    1, "the script is too large (2 MiB; at most 1 MiB)"},
        HostileCase{"ScriptWaitsPastAnHour",
                    [](const fs::path& dir)
                    {
                        WriteFile(dir / "long.script", "wait 100000s\n");
                        return Script(dir, dir / "long.script");
                    },
                    1, "long.script:1"},
        HostileCase{"ReplayIsDevZero",
                    [](const fs::path&) {
                        // No data folder is passed; the save check afterwards still looks at the
                        // one in the test's folder.
                        return std::vector<std::string>{"--replay", "/dev/zero"};
                    },
                    1, "/dev/zero: cannot read: it is a device"},
        HostileCase{
            "ReplayStoreLineNestedDeep",
            [](const fs::path& dir)
            {
                // The brackets are never closed, but the error must come long before the end of
                // the text. The saved text starts with the brackets, so the 65th one, the first
                // past 64 levels, stands at column 65. The position counts within the saved value,
                // not within the line of the file.
                WriteFile(dir / "deep.rec", "groundbreak-replay 1\nseed 1\nset store:AudioSettings text " +
                                                std::string(100000, '[') + "\nframes 0\n");
                return std::vector<std::string>{"--replay", (dir / "deep.rec").string()};
            },
            1, "deep.rec: saved value \"AudioSettings\": the text:1:65: nested deeper than 64 levels"},
        HostileCase{
            "LevelFileIsAFifo",
            [](const fs::path& dir)
            {
                // setenv copies the value, so the temporary string may die at the end of the
                // statement. The test body puts the variable back.
                setenv("GB_CONTENT_DIR",
                       ContentWithLevel0(dir, [](const fs::path& f) { mkfifo(f.c_str(), 0600); }).c_str(), 1);
                return std::vector<std::string>{"--headless", "--level", "0", "--data-dir",
                                                (dir / "saves").string()};
            },
            1, "level_0.json: cannot read: it is a pipe (FIFO)"},
        HostileCase{"LevelFileLinksToDevZero",
                    [](const fs::path& dir)
                    {
                        // The link has an ordinary file name, so the check must judge what it
                        // points to. The message still names level_0.json, the path the game was
                        // asked to read.
                        setenv("GB_CONTENT_DIR",
                               ContentWithLevel0(dir, [](const fs::path& f)
                                                 { fs::create_symlink("/dev/zero", f); })
                                   .c_str(),
                               1);
                        return std::vector<std::string>{"--headless", "--level", "0", "--data-dir",
                                                        (dir / "saves").string()};
                    },
                    1, "level_0.json: cannot read: it is a device"},
        HostileCase{"LevelFileNestedDeep",
                    [](const fs::path& dir)
                    {
                        // The brackets are balanced here, so the depth is the only thing wrong
                        // with the syntax.
                        setenv("GB_CONTENT_DIR",
                               ContentWithLevel0(dir,
                                                 [](const fs::path& f) {
                                                     // The opening brace is level 1 and takes, with the
                                                     // key and colon, 8 columns. The 64th bracket is
                                                     // therefore level 65 and stands at column 8 + 64 =
                                                     // 72, as the message says.
                                                     WriteFile(f, "{\"name\":" + std::string(100000, '[') +
                                                                      std::string(100000, ']') + "}");
                                                 })
                                   .c_str(),
                               1);
                        return std::vector<std::string>{"--headless", "--level", "0", "--data-dir",
                                                        (dir / "saves").string()};
                    },
                    1, "level_0.json:1:72: nested deeper than 64 levels"},
        HostileCase{"LevelRewardPastTheGold",
                    [](const fs::path& dir)
                    {
                        // 2147483647 is the largest 32-bit signed integer, so it can be read as a
                        // number without trouble and only the range check can refuse it. Added to
                        // the 777 gold of the save, it would overflow such an integer.
                        setenv("GB_CONTENT_DIR",
                               ContentWithLevel0(
                                   dir, [](const fs::path& f)
                                   { WriteFile(f, LevelText("\"reward\": 100", "\"reward\": 2147483647")); })
                                   .c_str(),
                               1);
                        return std::vector<std::string>{"--headless", "--level", "0", "--data-dir",
                                                        (dir / "saves").string()};
                    },
                    1, "field \"reward\": must be from 0 to 1000000"},
        HostileCase{"LevelCellsOfTenTo38",
                    [](const fs::path& dir)
                    {
                        // 1e38 still fits in a float, whose largest value is about 3.4e38, so a
                        // test for infinity would let it through. Multiplying it by a cell count
                        // as small as 4 would overflow.
                        setenv("GB_CONTENT_DIR",
                               ContentWithLevel0(
                                   dir, [](const fs::path& f)
                                   { WriteFile(f, LevelText("\"cellSize\": 1.25", "\"cellSize\": 1e38")); })
                                   .c_str(),
                               1);
                        return std::vector<std::string>{"--headless", "--level", "0", "--data-dir",
                                                        (dir / "saves").string()};
                    },
                    1, "field \"grid.cellSize\": must be at most 16"},
        HostileCase{"SavedAudioSettingsNestedDeep",
                    [](const fs::path& dir)
                    {
                        // Written with SQLite directly into the file MakeSave has made, next to
                        // the values in kSaved, which must survive the bad row.
                        sqlite3* db = nullptr;
                        sqlite3_open((dir / "saves" / "groundbreak.db").c_str(), &db);
                        const std::string deep = std::string(100000, '[') + std::string(100000, ']');
                        sqlite3_stmt* stmt = nullptr;
                        sqlite3_prepare_v2(db, "INSERT INTO kv VALUES('AudioSettings', ?1)", -1, &stmt,
                                           nullptr);
                        // Bound as a parameter, so the text needs no quoting. SQLITE_TRANSIENT
                        // makes SQLite take its own copy.
                        sqlite3_bind_text(stmt, 1, deep.c_str(), static_cast<int>(deep.size()),
                                          SQLITE_TRANSIENT);
                        sqlite3_step(stmt);
                        // The statement has to be finalized before the close; sqlite3_close
                        // refuses to close a connection that still has one, and the file would
                        // stay open while the game runs.
                        sqlite3_finalize(stmt);
                        sqlite3_close(db);
                        WriteFile(dir / "menu.script", kToMenuAndQuit);
                        return Script(dir, dir / "menu.script");
                    },
                    0, "nested deeper than 64 levels; using the defaults"},
        HostileCase{"AnotherProgramsDatabase",
                    [](const fs::path& dir)
                    {
                        // A folder of its own, so the foreign database can have the name the game
                        // looks for without replacing the save in dir/saves.
                        const fs::path other = dir / "other";
                        fs::create_directories(other);
                        sqlite3* db = nullptr;
                        sqlite3_open((other / "groundbreak.db").c_str(), &db);
                        sqlite3_exec(db, "CREATE TABLE accounts(id, name)", nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                        WriteFile(dir / "menu.script", kToMenuAndQuit);
                        return std::vector<std::string>{"--script", (dir / "menu.script").string(),
                                                        "--data-dir", other.string()};
                    },
                    0, "is another program's database; it is left as it is"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second game on the same data folder says so and stops before it writes anything; the
// first one plays on.
TEST(AppDataFolder, ASecondGameOnTheSameSavesIsRefused)
{
    // The first game is started by hand and holds the folder while RunGame tries the second. A
    // pipe from its standard output tells the test when it is up.
    engine::testing::TempDirectory dir("gb-hostile");
    MakeSave(dir / "saves");
    // "ready" is printed only once the menu is there. The long wait keeps the game alive during
    // the second run, and ends it eventually should the test die before killing it.
    WriteFile(dir / "first.script", "expect MainMenu within 30s\nprint ready\nwait 600s\n");
    WriteFile(dir / "second.script", kToMenuAndQuit);
    fs::create_directories(dir / "first");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // RunGame reports an exit code, so it returns only when its game has ended; a game that must
    // stay running needs its own process.
    const pid_t first = fork();
    if (first == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        // Killed below: its private notes folder is left in this test's folder.
        setenv("TMPDIR", (dir / "first").c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        // On success this does not return, and the process keeps its id, which the second game's
        // message is later compared with. The closing null needs the cast because the arguments
        // are variadic.
        execl(GB_GROUNDBREAK_EXE, GB_GROUNDBREAK_EXE, "--script", (dir / "first.script").c_str(),
              "--data-dir", (dir / "saves").c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and unflushed output copied
        // from the test process.
        _exit(127);
    }
    // The parent must give up its writing end, or read would never report the end of the stream if
    // the first game died early, and the loop below would hang.
    close(fds[1]);
    std::string seen;
    char c = 0;
    // Ends at the "ready" line or when the pipe closes; which of the two it was is asserted
    // further down.
    while (seen.find("ready\n") == std::string::npos && read(fds[0], &c, 1) == 1)
    {
        seen += c;
    }
    const auto second = RunGame(
        {"--script", (dir / "second.script").string(), "--data-dir", (dir / "saves").string()}, dir.Path());
    // Killed and reaped before any assertion about the result, so a failing check does not leave
    // the first game running.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    close(fds[0]);
    ASSERT_NE(seen.find("ready"), std::string::npos) << seen;
    EXPECT_EQ(second.exitCode, 1) << second.out << second.err;
    EXPECT_NE(second.err.find("is in use by another groundbreak (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out.find("MainMenu"), std::string::npos) << "it stopped before the game started";
    ExpectTheSaveKept(dir.Path(), dir / "saves");
}

// What the menu and the quit question tell the player about the saves, from a script's dumps.
struct SavesShown
{
    // False also when no such widget was dumped, so a test expecting no notice should check
    // quitNote as well, which stays empty if nothing was read.
    bool notice = false;  // the main menu's "not saved" line
    std::string quitNote; // the quit question's note
};

// Two dumps, since the notice belongs to the main menu and the note to the question that opens
// after QuitButton is pressed.
const char* const kMenuAndQuitQuestion = "expect MainMenu within 30s\ndump\npress QuitButton\n"
                                         "expect QuitConfirm\ndump\nquit\n";

// Reads the output line by line, taking each line that is a JSON object as one dumped widget. If a
// widget occurs in both dumps, the later one wins.
SavesShown ShownAboutTheSaves(const std::string& out)
{
    SavesShown shown;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        auto widget = engine::JsonDocument::Parse(line, "dump");
        // Other output is mixed in with the dumps. A line that parses but is no object, such as a
        // bare number, has no fields to ask for and is passed over too.
        if (!widget || !widget.Value().Root().is_object())
        {
            continue;
        }
        const engine::Json& w = widget.Value().Root();
        if (w.value("name", "") == "SavesNotice")
        {
            shown.notice = w.value("shown", false);
        }
        // The screen is compared as well as the name, so a widget called Note elsewhere is not
        // mistaken for this one.
        if (w.value("screen", "") == "QuitConfirm" && w.value("name", "") == "Note")
        {
            shown.quitNote = w.value("text", "");
        }
    }
    return shown;
}

// Saves that keep the progress: no notice, and the quit question says they are kept.
TEST(AppDataFolder, WritableSavesAreSaidToBeKept)
{
    engine::testing::TempDirectory dir("gb-hostile");
    MakeSave(dir / "saves");
    WriteFile(dir / "menu.script", kMenuAndQuitQuestion);
    const auto run = RunGame(
        {"--script", (dir / "menu.script").string(), "--data-dir", (dir / "saves").string()}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const SavesShown shown = ShownAboutTheSaves(run.out);
    EXPECT_FALSE(shown.notice);
    EXPECT_EQ(shown.quitNote, "Your progress is saved.");
}

// A data folder the game cannot write (a read-only mount; root ignores permission bits): the
// game plays with the saved values and says once that progress will not be kept (in the log,
// and on the menu for as long as it is up, and the quit question does not claim otherwise),
// and --dump-save still shows the save.
TEST(AppDataFolder, AReadOnlyDataFolderIsPlayedAndDumpedUntouched)
{
    // An empty string means success. Where the system does not permit private mounts, the test is
    // skipped with the reason instead of failing.
    if (const std::string why = gbtest::PrivateMounts::Enter(); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    engine::testing::TempDirectory dir("gb-hostile");
    const fs::path saves = dir / "saves";
    fs::create_directories(saves);
    if (const std::string why = gbtest::PrivateMounts::Tmpfs(saves, 1024); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    // The save has to be written between mounting and the switch to read-only. The script goes
    // outside the mount, so it can still be written afterwards.
    MakeSave(saves);
    ASSERT_EQ(gbtest::PrivateMounts::RemountReadOnly(saves), "");
    WriteFile(dir / "menu.script", kMenuAndQuitQuestion);
    const auto run =
        RunGame({"--script", (dir / "menu.script").string(), "--data-dir", saves.string()}, dir.Path());
    // Expectations from here on are not fatal, so a failure still reaches the unmount at the end.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("progress will not be saved this run"), std::string::npos) << run.err;
    const SavesShown shown = ShownAboutTheSaves(run.out);
    EXPECT_TRUE(shown.notice) << run.out;
    EXPECT_EQ(shown.quitNote, "Progress is not saved this run.");
    ExpectTheSaveKept(dir.Path(), saves);
    // Has to come before `dir` goes out of scope, because a folder cannot be removed while
    // something is mounted on it.
    gbtest::PrivateMounts::Unmount(saves);
}

} // namespace
