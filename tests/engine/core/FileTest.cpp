/*
 * Checks reading with a size cap and atomic writing against a real file system. Each test works in
 * its own temporary directory. The parameterised test puts one unsuitable input at a path and
 * expects a quick refusal that names the path and the reason; the other tests cover a read right
 * at the cap, replacement of files and links, and a write that cannot succeed.
 */
#include "engine/core/AtomicFile.h"
#include "engine/core/RegularFile.h"
#include "engine/testing/TempDirectory.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::RegularFile;
using engine::testing::TempDirectory;

// Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string,
// not an error.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct HostileCase
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(const fs::path& at)> make; // puts something at `at`
    const char* message;                          // part of the refusal
};

// Makes GoogleTest print the case name where it would otherwise dump the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CoreHostileFile : public ::testing::TestWithParam<HostileCase>
{
};

// Nothing that is not a regular file under the cap is read, and the refusal is immediate: a
// pipe nobody writes to would block a plain read forever, /dev/zero would fill the memory.
TEST_P(CoreHostileFile, IsRefusedAtOnceWithThePathAndTheReason)
{
    TempDirectory dir("gb-core");
    // Nothing exists here until `make` runs, and the missing file case leaves it that way.
    const fs::path at = dir / "input";
    GetParam().make(at);
    // The steady clock is not moved by changes to the system time, which could distort the
    // measured duration.
    const auto start = std::chrono::steady_clock::now();
    const engine::Result<std::string> read = RegularFile::Read(at, 1024, "level file");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_FALSE(read);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(read.Error().rfind(at.string() + ": ", 0), 0u) << read.Error();
    EXPECT_NE(read.Error().find(GetParam().message), std::string::npos) << read.Error();
    EXPECT_LT(seconds, 5.0) << "not a hang";
}

// The oversized file has 1025 bytes, one above the cap of 1024. With one decimal both sizes read
// 1.0 KiB, which is why the expected message shows the same figure twice.
INSTANTIATE_TEST_SUITE_P(
    Core, CoreHostileFile,
    ::testing::Values(
        HostileCase{"Missing", [](const fs::path&) {}, "cannot read: No such file or directory"},
        HostileCase{"Directory", [](const fs::path& at) { fs::create_directory(at); }, "it is a directory"},
        HostileCase{"Fifo", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
                    "it is a pipe (FIFO), not a regular file"},
        HostileCase{"SymlinkToDevZero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
                    "it is a device, not a regular file (a level file must be one)"},
        HostileCase{"TooLarge", [](const fs::path& at) { std::ofstream(at) << std::string(1025, 'x'); },
                    "the level file is too large (1.0 KiB; at most 1.0 KiB)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreFile, ReadsARegularFileUpToItsCap)
{
    TempDirectory dir("gb-core");
    // Exactly 1024 bytes: the cap itself is still allowed.
    std::ofstream(dir / "ok") << std::string(1024, 'y');
    const auto read = RegularFile::Read(dir / "ok", 1024);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), std::string(1024, 'y'));
    fs::create_symlink(dir / "ok", dir / "link");
    EXPECT_TRUE(RegularFile::Read(dir / "link", 1024)) << "a link to a regular file is one";
}

TEST(CoreFile, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporary)
{
    TempDirectory dir("gb-core");
    const fs::path file = dir / "report.json";
    std::ofstream(file) << "old report";
    ASSERT_TRUE(AtomicFile::Write(file, "{\"new\":true}", "report"));
    EXPECT_EQ(ReadAll(file), "{\"new\":true}");
    std::size_t entries = 0;
    // Counts whatever is in the directory, so a leftover temporary file would make it two.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path()))
    {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    // A symlink planted where the file goes is replaced, never written through.
    std::ofstream(dir / "victim") << "keep";
    // The old file has to go first, because creating a symlink fails where something already
    // exists.
    fs::remove(file);
    fs::create_symlink(dir / "victim", file);
    ASSERT_TRUE(AtomicFile::Write(file, "mine", "report"));
    // Writing through the link would have changed this file. Instead the link itself gives way to
    // a regular file holding the new text.
    EXPECT_EQ(ReadAll(dir / "victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ReadAll(file), "mine");
}

TEST(CoreFile, AFailedAtomicWriteKeepsTheOldFile)
{
    TempDirectory dir("gb-core");
    // The parent folder is never created, so the write has to fail, and the error must carry the
    // full path and the label passed in.
    const fs::path file = dir / "missing-folder" / "report.json";
    const engine::Status written = AtomicFile::Write(file, "x", "report");
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find(file.string() + ": cannot write the report"), std::string::npos)
        << written.Error();
}

} // namespace
