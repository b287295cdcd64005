/*
 * Checks how SqliteStore treats its file: values persist across connections in a WAL journal,
 * acknowledged writes survive SIGKILL, a damaged file is moved aside for an empty store, and a
 * locked file or an absent folder gives an error. The tests use a save.db in a temporary directory
 * of their own. They look at results through the store and also from outside it, by reading raw
 * bytes, listing the directory or querying the file with SQLite directly. The damage cases form a
 * parameterised suite in which a case only ruins the file and one shared body checks the recovery.
 */
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/testing/TempDirectory.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SqliteStore;
using engine::testing::TempDirectory;

// For files that are expected to open. A failure is recorded with EXPECT, since ASSERT needs a
// void function, and the caller then gets a null pointer.
std::unique_ptr<SqliteStore> OpenOk(const fs::path& file, engine::Log& log)
{
    auto s = SqliteStore::Open(file, log);
    EXPECT_TRUE(s) << s.Error();
    return s ? std::move(s.Value()) : nullptr;
}

// Binary mode keeps the bytes unconverted, so that two results can be compared for exact equality.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses a read-only connection of its own and returns the first column of the first row, or an
// empty string when no row comes. The text is copied into `out` before the finalize, which frees
// SQLite's buffer.
std::string QueryOne(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string out =
        sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST(StoreSqlite, ValuesOutliveTheConnectionInAWalJournal)
{
    TempDirectory dir("gb-store");
    engine::Log log(false);
    {
        // The scope closes this connection, so the values checked later must come from the file
        // and not from the first store's memory.
        auto s = OpenOk(dir / "save.db", log);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->SetInt("LevelProgress", 3));
        ASSERT_TRUE(s->SetFloat("Volume", 0.1f));
    }
    // WAL mode is recorded in the database file itself, so a separate connection still sees it
    // after the store has closed.
    EXPECT_EQ(QueryOne(dir / "save.db", "PRAGMA journal_mode"), "wal");
    auto s = OpenOk(dir / "save.db", log);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("LevelProgress"), 3);
    EXPECT_EQ(s->GetFloat("Volume"), 0.1f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// A writer in another process acknowledges each round only after its writes returned; it is
// killed with SIGKILL (no destructors, no close, no checkpoint) right after an acknowledgement.
TEST(StoreSqlite, EveryAcknowledgedWriteSurvivesKillNine)
{
    TempDirectory dir("gb-store");
    const fs::path file = dir / "save.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // In the child, standard output becomes the pipe and the writer program then replaces the
        // process. _exit is reached only if execl fails; unlike exit, it does not run the exit
        // handlers inherited from the test process.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(GB_STORE_CRASH_CHILD, GB_STORE_CRASH_CHILD, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent has to drop its own write end, or read would not report the end of the pipe when
    // the writer stops early, and the loop would hang.
    close(fds[1]);
    constexpr int kRounds = 25;
    int acknowledged = -1;
    std::string pending;
    char buffer[256];
    while (acknowledged < kRounds)
    {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
        {
            break;
        }
        // One read may bring part of a line or several lines, so only complete lines are parsed.
        // With "7\n8\n1" pending, acknowledged becomes 7, then 8, and the "1" waits for the rest
        // of its number.
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
        {
            acknowledged = std::stoi(pending.substr(0, nl));
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure that the writer is gone, and its file locks with it, before the store is
    // opened below.
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_GE(acknowledged, kRounds) << "the writer stopped early (exit status " << status << ")";
    // A writer that ended by itself might have closed the store in good order, and the run would
    // then prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(fs::exists(dir / "save.db-wal"))
        << "killed before any checkpoint: the journal is left behind";

    engine::Log log(false);
    auto s = OpenOk(file, log);
    ASSERT_TRUE(s);
    const int counter = s->GetInt("counter", -1);
    const int left = s->GetInt("left", -1);
    // At least, not equal: the writer goes on between its last acknowledgement and the signal, so
    // the file may be ahead of what was read here.
    EXPECT_GE(counter, acknowledged);
    EXPECT_GE(left, acknowledged);
    // The fallbacks differ, -1 for left and -2 for right, so two missing keys cannot pass as
    // equal.
    EXPECT_EQ(left, s->GetInt("right", -2)) << "a batch lands whole or not at all";
    // The counter may be one ahead, as a kill between two separate writes of a round would leave
    // it: 27 with left at 26 passes, 27 with 25 does not.
    EXPECT_TRUE(counter == left || counter == left + 1) << counter << " vs " << left;
    EXPECT_EQ(s->GetString("note"), "round " + std::to_string(left));
}

// One way to ruin a save. `damage` gets a path in an empty directory, so it has to create whatever
// it spoils.
struct DamageCase
{
    const char* name;
    std::function<void(const fs::path& file)> damage;
    const char* reason; // part of the logged message
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreSqliteDamage : public ::testing::TestWithParam<DamageCase>
{
};

void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Fills a store with values of 200 bytes, so 200 keys give at least 40,000 bytes and the table
// spans many pages. The store closes on return, so the damage is done to a file without an open
// connection.
void MakeValidStore(const fs::path& file, int keys)
{
    engine::Log log(false);
    auto s = OpenOk(file, log);
    for (int i = 0; i < keys; ++i)
    {
        ASSERT_TRUE(
            s->SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))));
    }
}

TEST_P(StoreSqliteDamage, MovesTheFileAsideAndStartsFresh)
{
    TempDirectory dir("gb-store");
    const fs::path file = dir / "save.db";
    GetParam().damage(file);
    const bool wasFile = fs::is_regular_file(file);
    // Taken after the damage and before the open, because these are the bytes that must turn up
    // under the new name.
    const std::string before = wasFile ? ReadAll(file) : std::string();

    engine::Log log(false);
    std::unique_ptr<SqliteStore> store;
    {
        LogCapture capture(log);
        store = OpenOk(file, log);
        ASSERT_TRUE(store);
        // A single entry has to carry the fault, its reason and the new file name, which the next
        // three checks look for.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "the save file cannot be used"))
            << capture.Entries()[0].message;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().reason)) << capture.Entries()[0].message;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "save.db.corrupt-")) << capture.Entries()[0].message;
    }
    // DamagedPages stored key1, so its absence there shows that nothing of the old file shines
    // through.
    EXPECT_FALSE(store->HasKey("key1")) << "the fresh store is empty";
    ASSERT_TRUE(store->SetInt("after", 1));
    EXPECT_EQ(store->GetInt("after"), 1);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
    {
        // A journal moved aside shares the prefix, so names that end in -wal are left out and one
        // database copy remains to be counted.
        if (entry.path().filename().string().starts_with("save.db.corrupt-") &&
            !entry.path().filename().string().ends_with("-wal"))
        {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    if (wasFile)
    {
        EXPECT_EQ(ReadAll(aside[0]), before) << "the damaged file is kept as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreSqliteDamage,
    ::testing::Values(DamageCase{"Garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, 'x')); },
                                 "file is not a database"},
                      DamageCase{"TruncatedHeader",
                                 [](const fs::path& f) { WriteFile(f, "SQLite format 3"); },
                                 "not a database"},
                      DamageCase{"DamagedPages",
                                 [](const fs::path& f)
                                 {
                                     MakeValidStore(f, 200);
                                     // Opened for reading as well, because an output stream alone
                                     // would truncate the file and leave nothing of the valid
                                     // store.
                                     std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                                     // With SQLite's default page size of 4096 bytes this is byte
                                     // 8 of the second page, and 3000 bytes of junk end at 7104,
                                     // before the third page at 8192.
                                     io.seekp(4096 + 8); // inside the table's pages, past the file header
                                     const std::string junk(3000, '\xff');
                                     io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                                 },
                                 "malformed"},
                      DamageCase{"KeysOutOfOrder",
                                 [](const fs::path& f)
                                 {
                                     // One key's bytes overwritten with a smaller key's: the file
                                     // reads as a database, but lookups would miss values.
                                     {
                                         engine::Log log(false);
                                         auto s = OpenOk(f, log);
                                         ASSERT_TRUE(s->SetInt("key-a", 1));
                                         ASSERT_TRUE(s->SetInt("key-b", 2));
                                         ASSERT_TRUE(s->SetInt("key-c", 3));
                                     }
                                     // The store is closed by now. Closing the last connection
                                     // copies the journal into the main file, which is why the key
                                     // can be found in `f` itself.
                                     std::string bytes = ReadAll(f);
                                     const std::size_t at = bytes.find("key-c");
                                     ASSERT_NE(at, std::string::npos);
                                     // Both keys have 5 bytes, so no offset in the page moves. The
                                     // entries now read key-a, key-b, key-1, and since '1' sorts
                                     // before 'a' the last one is out of order.
                                     bytes.replace(at, 5, "key-1");
                                     WriteFile(f, bytes);
                                 },
                                 "integrity check failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreSqlite, AFileLockedByAnotherProcessIsLeftAlone)
{
    TempDirectory dir("gb-store");
    const fs::path file = dir / "save.db";
    // Another program holds an exclusive lock on a rollback-journal database.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The transaction is left open, so the exclusive lock is still held while the store tries to
    // open the file.
    ASSERT_EQ(
        sqlite3_exec(
            other,
            "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    engine::Log log(false);
    auto s = SqliteStore::Open(file, log);
    // Commit and close come before the assertions: the connection is released even if one fails,
    // and its rollback journal is gone before the directory is listed.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_FALSE(s);
    EXPECT_NE(s.Error().find("database is locked"), std::string::npos) << s.Error();
    // A lock is a passing state and not damage, so the refusal comes back as the result's error
    // and nothing is logged as one.
    EXPECT_EQ(log.ErrorCount(), 0);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path()))
    {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "nothing moved aside, only the other program's file is there";
}

TEST(StoreSqlite, AMissingDirectoryIsReportedNotCreated)
{
    TempDirectory dir("gb-store");
    engine::Log log(false);
    // SQLite can create a missing file but not a missing folder, so the open fails and the error
    // has to name the path.
    auto s = SqliteStore::Open(dir / "absent" / "save.db", log);
    ASSERT_FALSE(s);
    EXPECT_NE(s.Error().find("absent/save.db: cannot open the save file"), std::string::npos) << s.Error();
}

} // namespace
