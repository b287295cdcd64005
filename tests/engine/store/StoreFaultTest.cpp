// Faults of the disk, the system and other programs around a good save: none of them may move,
// change or hide the saved values. Mount-based cases run in a private mount namespace and skip
// where mounting is not allowed.
#include "PrivateMounts.h"

#include "engine/core/Log.h"
#include "engine/store/DataDirectoryLock.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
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
using engine::SqliteOpenFault;
using engine::SqliteStore;
using engine::StoreService;
using engine::testing::Harness;
using engine::testing::TempDirectory;
using gbtest::PrivateMounts;

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A set, so that two listings compare equal whatever order the iterator yields. Only direct
// children are listed.
std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A save with a few values, closed cleanly (no journal left).
void MakeSave(const fs::path& file)
{
    engine::Log log(false);
    auto s = SqliteStore::Open(file, log);
    ASSERT_TRUE(s) << s.Error();
    // ExpectTheSavedValues looks for exactly these three values, so the two functions have to
    // change together.
    engine::StoreBatch batch;
    batch.SetInt("LevelProgress", 3).SetInt("Currency", 1200).SetString("AudioSettings", "{}");
    ASSERT_TRUE(s.Value()->Apply(batch));
}

// The fallback -1 differs from both saved numbers, so a lost key cannot pass for a kept one.
void ExpectTheSavedValues(engine::KeyValueStore& store)
{
    EXPECT_EQ(store.GetInt("LevelProgress", -1), 3);
    EXPECT_EQ(store.GetInt("Currency", -1), 1200);
    EXPECT_EQ(store.GetString("AudioSettings"), "{}");
}

// Unmounts on the way out, before the temporary folder is removed.
class MountGuard
{
public:
    // Create the guard after the TempDirectory and after the mount has succeeded. Locals are
    // destroyed in reverse order, so the unmount then comes before the folder is deleted.
    explicit MountGuard(fs::path path) : m_Path(std::move(path)) {}
    // The unmount is a lazy one, so a file still open on the mount does not make it fail.
    ~MountGuard() { PrivateMounts::Unmount(m_Path); }
    // Not copyable, because a copy would unmount the same path a second time.
    MountGuard(const MountGuard&) = delete;
    MountGuard& operator=(const MountGuard&) = delete;

private:
    fs::path m_Path;
};

// A macro, because GTEST_SKIP returns from the function it stands in: in a helper it would leave
// only the helper, and the test would run on. It has to come before the first mount, which would
// otherwise be made outside the private namespace.
#define ENTER_PRIVATE_MOUNTS()                                                                               \
    if (const std::string why = PrivateMounts::Enter(); !why.empty())                                        \
    {                                                                                                        \
        GTEST_SKIP() << why;                                                                                 \
    }

// Fills the file system of `dir` to the last byte.
void FillDisk(const fs::path& dir)
{
    // Each block is flushed, so that a full disk shows at once as a failed stream and ends the
    // loop. `dir` has to lie on a small mount, since nothing else limits the filler.
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush())
    {
    }
}

// The store a fresh world opens in `dir`, with what it logged.
struct Opened
{
    // The harness owns the world in which the service was opened, so `service` must not be used
    // after harness.reset(). Held by pointer, the harness stays where it is while an Opened is
    // returned by value.
    std::unique_ptr<Harness> harness = std::make_unique<Harness>();
    StoreService* service = nullptr;
    std::vector<std::string> errors;
};

Opened OpenIn(const fs::path& dir)
{
    Opened o;
    // The capture begins before the open and ends on return, so `errors` holds the messages of the
    // open alone. They are taken whatever their level, so one extra message fails the tests that
    // expect exactly one.
    LogCapture capture(o.harness->GetWorld().GetLog());
    o.service = &StoreService::OpenPersistent(o.harness->GetWorld(), {dir, "groundbreak.db"});
    for (const auto& e : capture.Entries())
    {
        o.errors.push_back(e.message);
    }
    return o;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
    {
        all += l + "\n";
    }
    return all;
}

// A save that cannot be written is played from a copy of its values, said once, and left
// exactly as it was.
void ExpectReadOnlyCopy(const fs::path& dir, const std::string& reason)
{
    const fs::path file = dir / "groundbreak.db";
    // Taken before the open, so that a change made by opening shows up as well as one made by the
    // later write.
    const std::string before = ReadAll(file);
    const std::set<std::string> namesBefore = Names(dir);
    Opened o = OpenIn(dir);
    ASSERT_EQ(o.errors.size(), 1u) << Joined(o.errors);
    EXPECT_NE(o.errors[0].find(reason), std::string::npos) << o.errors[0];
    EXPECT_NE(o.errors[0].find("progress will not be saved this run"), std::string::npos) << o.errors[0];
    // IsPersistent can be true while KeepsChanges is false: the values come from the save, but new
    // ones do not go back into it.
    EXPECT_TRUE(o.service->IsPersistent()) << "the saved values are shown";
    EXPECT_FALSE(o.service->KeepsChanges());
    EXPECT_TRUE(o.service->LosesChanges()) << "the player is told";
    ExpectTheSavedValues(o.service->Store());
    // The write must succeed on the copy and read back as 5, while the comparison of the file
    // below shows that it did not reach the save.
    EXPECT_TRUE(o.service->Store().SetInt("Currency", 5)) << "the run plays on";
    EXPECT_EQ(o.service->Store().GetInt("Currency"), 5);
    // The run ends before the comparison, so that whatever a shutdown writes or leaves behind is
    // covered too.
    o.harness.reset();
    EXPECT_EQ(ReadAll(file), before) << "the save is untouched";
    EXPECT_EQ(Names(dir), namesBefore) << "nothing moved aside, nothing added";
}

TEST(StoreFaults, AReadOnlySaveFileIsPlayedFromACopyAndLeftAlone)
{
    ENTER_PRIVATE_MOUNTS();
    TempDirectory dir("gb-store");
    MakeSave(dir / "groundbreak.db");
    // The save is written first, because it could not be created once its path is read-only.
    if (const std::string why = PrivateMounts::BindReadOnly(dir / "groundbreak.db"); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    MountGuard guard(dir / "groundbreak.db");
    ExpectReadOnlyCopy(dir.Path(), "read-only");
}

TEST(StoreFaults, AReadOnlyDataFolderShowsTheSave)
{
    ENTER_PRIVATE_MOUNTS();
    TempDirectory dir("gb-store");
    const fs::path saves = dir / "saves";
    fs::create_directory(saves);
    // RemountReadOnly works on a mount, so the folder is first made one of its own.
    if (const std::string why = PrivateMounts::Tmpfs(saves, 1024); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    MountGuard guard(saves);
    MakeSave(saves / "groundbreak.db");
    // After the remount nothing can be created in the folder, so the save must already be there.
    // No journal can be made beside it either, and the expected reason differs from that of a
    // single read-only file.
    ASSERT_EQ(PrivateMounts::RemountReadOnly(saves), "");
    ExpectReadOnlyCopy(saves, "not writable");
}

TEST(StoreFaults, AFullDiskNeverCostsTheSave)
{
    ENTER_PRIVATE_MOUNTS();
    TempDirectory dir("gb-store");
    const fs::path saves = dir / "saves";
    fs::create_directory(saves);
    if (const std::string why = PrivateMounts::Tmpfs(saves, 256); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    MountGuard guard(saves);
    MakeSave(saves / "groundbreak.db");
    // The save is complete and closed before the disk fills, so whatever goes wrong from here on
    // concerns a good file.
    FillDisk(saves);
    {
        // The scope ends this run before space is made again and the same folder is opened a
        // second time.
        Opened o = OpenIn(saves);
        EXPECT_TRUE(o.service->IsPersistent()) << Joined(o.errors);
        ExpectTheSavedValues(o.service->Store());
        // Whether this run keeps changes depends on how much the journal still gets; a write
        // either lands or is refused with a message, never half of it.
        (void)o.service->Store().SetInt("Currency", 1300);
    }
    // Writes that fail for want of space say nothing about the file's content. If they were taken
    // for damage, a good save would be renamed and the player would start from nothing.
    for (const std::string& name : Names(saves))
    {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name << " moved aside on a full disk";
    }
    fs::remove(saves / "filler");
    Opened after = OpenIn(saves);
    EXPECT_TRUE(after.service->KeepsChanges()) << Joined(after.errors);
    EXPECT_EQ(after.service->Store().GetInt("LevelProgress", -1), 3);
    // 1200 means that the write was refused and 1300 that it landed. Both are whole states, and
    // another number, or the fallback -1, is not.
    const int gold = after.service->Store().GetInt("Currency", -1);
    EXPECT_TRUE(gold == 1200 || gold == 1300) << gold;
}

TEST(StoreFaults, AFullDiskAtTheFirstStartLeavesNoEmptySaveBehind)
{
    ENTER_PRIVATE_MOUNTS();
    TempDirectory dir("gb-store");
    const fs::path saves = dir / "saves";
    fs::create_directory(saves);
    if (const std::string why = PrivateMounts::Tmpfs(saves, 64); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    MountGuard guard(saves);
    // Here the disk is full before the first open, so there is no earlier save to fall back on.
    FillDisk(saves);
    Opened o = OpenIn(saves);
    EXPECT_FALSE(o.service->KeepsChanges());
    ASSERT_FALSE(o.errors.empty());
    EXPECT_NE(Joined(o.errors).find("will not be saved"), std::string::npos) << Joined(o.errors);
    // Creating an empty file can succeed where writing into it fails, so the listing is taken
    // after the shutdown and must show the filler alone.
    o.harness.reset();
    EXPECT_EQ(Names(saves), (std::set<std::string>{"filler"}))
        << "no 0-byte save to be taken for an empty one";
}

// `sql` builds the other program's database, and `reason` is a part of the error that opening it
// directly must give.
struct ForeignCase
{
    const char* name;
    const char* sql;
    const char* reason;
};

class StoreForeignDatabase : public ::testing::TestWithParam<ForeignCase>
{
};

// Another program's database under our file name is never written: the saves go beside it.
TEST_P(StoreForeignDatabase, IsLeftAsItIsAndTheSavesGoBesideIt)
{
    TempDirectory dir("gb-store");
    const fs::path file = dir / "groundbreak.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the snapshot, so that the bytes read next are the final ones.
    sqlite3_close(db);
    const std::string before = ReadAll(file);

    engine::Log log(false);
    SqliteOpenFault fault = SqliteOpenFault::None;
    // SqliteStore is asked directly first, to see the fault code. The loop below goes through
    // StoreService, which answers the same refusal by choosing another file.
    auto direct = SqliteStore::Open(file, log, &fault);
    ASSERT_FALSE(direct);
    EXPECT_EQ(fault, SqliteOpenFault::NotOurs);
    EXPECT_NE(direct.Error().find(GetParam().reason), std::string::npos) << direct.Error();

    // The first run finds no Runs, reads 0 and stores 1; the second must read 1. A service that
    // took a new name at each start would read 0 again.
    for (int run = 0; run < 2; ++run)
    {
        Opened o = OpenIn(dir.Path());
        ASSERT_EQ(o.errors.size(), 1u) << Joined(o.errors);
        EXPECT_NE(o.errors[0].find("groundbreak-2.db"), std::string::npos) << o.errors[0];
        EXPECT_TRUE(o.service->KeepsChanges());
        EXPECT_FALSE(o.service->LosesChanges());
        EXPECT_EQ(o.service->Store().Describe(), (dir / "groundbreak-2.db").string());
        EXPECT_EQ(o.service->Store().GetInt("Runs"), run) << "the second start finds the first one's saves";
        ASSERT_TRUE(o.service->Store().SetInt("Runs", run + 1));
    }
    EXPECT_EQ(ReadAll(file), before) << "the other program's file is untouched";
}

// The cases call for different checks: a kv table with other columns, a kv table with key and
// value columns but a stranger beside it, and no kv table at all. A search for the name kv alone
// would accept the first two.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreForeignDatabase,
    ::testing::Values(ForeignCase{"OtherLayoutOfKv",
                                  "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1, 2, 3)",
                                  "another layout"},
                      ForeignCase{"KvBesideOtherTables",
                                  "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                  "CREATE TABLE accounts(id, name); INSERT INTO accounts VALUES(1, 'x')",
                                  "the table \"accounts\""},
                      ForeignCase{"OtherTablesOnly",
                                  "CREATE TABLE notes(body); CREATE INDEX by_body ON notes(body)",
                                  "not a groundbreak save"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFaults, ADirectoryInPlaceOfTheSaveIsLeftAlone)
{
    TempDirectory dir("gb-store");
    fs::create_directory(dir / "groundbreak.db");
    // A file inside shows whether the directory kept its content, which its name alone would not.
    std::ofstream(dir / "groundbreak.db" / "inside") << "kept";
    engine::Log log(false);
    SqliteOpenFault fault = SqliteOpenFault::None;
    auto direct = SqliteStore::Open(dir / "groundbreak.db", log, &fault);
    ASSERT_FALSE(direct);
    // The fault is Unwritable and not damage, as a damaged file would be moved aside.
    EXPECT_EQ(fault, SqliteOpenFault::Unwritable);
    Opened o = OpenIn(dir.Path());
    // Unlike a read-only save, a directory gives no values to copy, so this run has nothing
    // persistent to show.
    EXPECT_FALSE(o.service->IsPersistent());
    EXPECT_TRUE(o.service->LosesChanges());
    ASSERT_EQ(o.errors.size(), 1u) << Joined(o.errors);
    EXPECT_NE(o.errors[0].find("the file is left untouched"), std::string::npos) << o.errors[0];
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"groundbreak.db"}));
    EXPECT_EQ(ReadAll(dir / "groundbreak.db" / "inside"), "kept");
}

TEST(StoreFaults, OneProcessAtATimeHoldsADataFolder)
{
    TempDirectory dir("gb-store");
    {
        // Held until the end of the scope; the Acquire after it shows that destroying the lock
        // frees the folder.
        auto first = engine::DataDirectoryLock::Acquire(dir.Path());
        ASSERT_TRUE(first) << first.Error();
        EXPECT_TRUE(first.Value().Held());
        // Another process (the lock belongs to an open file, so a child shows it best).
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            auto second = engine::DataDirectoryLock::Acquire(dir.Path());
            // In the child, getppid() is the test process that holds the lock, so the message has
            // to name that very process.
            const bool refusedWithTheHolder =
                !second && second.Error().find("in use by another groundbreak (process " +
                                               std::to_string(getppid()) + ")") != std::string::npos;
            // The fork copied `dir` and `first` into the child. _exit skips their destructors, so
            // the child does not delete the folder under its parent. The verdict travels as the
            // exit status, because a failed expectation in the child would not reach the parent's
            // report.
            _exit(refusedWithTheHolder ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process was not refused";
    }
    auto again = engine::DataDirectoryLock::Acquire(dir.Path());
    EXPECT_TRUE(again && again.Value().Held()) << "the folder is free again";
}

// The store's writes and batches, killed right after each fsync of the save files in turn:
// every store that results opens, and every batch in it is whole.
TEST(StoreFaults, AKillAfterAnyFsyncLeavesWholeBatches)
{
    TempDirectory dir("gb-store");
    // Runs the writer on `file` with the preloaded library and returns its wait status. The
    // environment is changed after the fork, so the test process keeps its own. With killAt at 0
    // the writer is expected to run to its end.
    auto run = [&](const fs::path& file, long killAt, const fs::path& log)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            setenv("LD_PRELOAD", GB_KILL_AFTER_FSYNC_LIB, 1);
            // A program built with AddressSanitizer would otherwise refuse to start, because the
            // preloaded library comes before the sanitizer's runtime.
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
            setenv("GB_FSYNC_MATCH", dir.Path().c_str(), 1);
            setenv("GB_KILL_AFTER_FSYNC", std::to_string(killAt).c_str(), 1);
            setenv("GB_FSYNC_LOG", log.c_str(), 1);
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            execl(GB_STORE_CRASH_CHILD, GB_STORE_CRASH_CHILD, file.c_str(), "6", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    // A run without a kill comes first: the lines in its log tell how many kill points the loop
    // below has to visit.
    const int whole = run(dir / "whole.db", 0, dir / "whole.log");
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << "status " << whole;
    std::ifstream counted(dir / "whole.log");
    long syncs = 0;
    for (std::string line; std::getline(counted, line);)
    {
        ++syncs;
    }
    ASSERT_GE(syncs, 6) << "at least one sync per round";
    // Counting starts at 1, since 0 stands for no kill. With 9 syncs counted, 9 writers are
    // killed, after sync 1 up to sync 9, on a new file each time.
    for (long k = 1; k <= syncs; ++k)
    {
        const fs::path file = dir / ("killed-" + std::to_string(k) + ".db");
        const int status = run(file, k, dir / "killed.log");
        // A normal exit here would mean that the kill point was not reached, and the checks below
        // would then look at a store closed in good order.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "after sync " << k << ": status " << status;
        engine::Log log(false);
        auto s = SqliteStore::Open(file, log);
        ASSERT_TRUE(s) << "after sync " << k << ": " << s.Error();
        EXPECT_EQ(log.ErrorCount(), 0) << "after sync " << k << ": nothing moved aside";
        const int left = s.Value()->GetInt("left", -1);
        const int counter = s.Value()->GetInt("counter", -1);
        // The fallbacks are equal here because an early kill may come before the first batch: left
        // and right are then both -1, and the note must be empty. With left at 2 the note must be
        // "round 2".
        EXPECT_EQ(left, s.Value()->GetInt("right", -1)) << "after sync " << k;
        EXPECT_EQ(s.Value()->GetString("note"), left < 0 ? "" : "round " + std::to_string(left))
            << "after sync " << k;
        // Counter 3 with left 2 passes, as between two writes of a round. So does counter 0 with
        // left -1, where the first batch is still missing.
        EXPECT_TRUE(counter == left || counter == left + 1)
            << "after sync " << k << ": " << counter << " vs " << left;
    }
}

} // namespace
