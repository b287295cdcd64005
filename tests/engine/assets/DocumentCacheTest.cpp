#include "engine/assets/DocumentCache.h"

#include "engine/testing/TempDirectory.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using engine::DocumentCache;
using engine::JsonDocument;

void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(AssetsDocumentCache, ParsesAFileOnceWhileItStaysTheSame)
{
    engine::testing::TempDirectory dir("gb-documents");
    const fs::path file = dir.Path() / "a.json";
    Write(file, R"({"n": 1})");
    DocumentCache cache;
    const auto first = cache.Load(file);
    ASSERT_TRUE(first) << first.Error();
    const auto again = cache.Load(file);
    ASSERT_TRUE(again) << again.Error();
    EXPECT_EQ(first.Value(), again.Value()) << "the same parsed document is handed out";
    EXPECT_EQ(cache.Reads(), 1u);

    // Rewritten: longer, and stamped a second later so that a coarse clock cannot hide it.
    Write(file, R"({"n": 22})");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    const auto changed = cache.Load(file);
    ASSERT_TRUE(changed) << changed.Error();
    EXPECT_EQ(changed.Value()->Root()["n"], 22) << "a changed file is read again";
    EXPECT_EQ(cache.Reads(), 2u);
}

// A file put in place by a rename (how files are saved whole) is another file even when its
// size and time are the old one's.
TEST(AssetsDocumentCache, AFileReplacedByAnotherOfTheSameSizeAndTimeIsReadAgain)
{
    engine::testing::TempDirectory dir("gb-documents");
    const fs::path file = dir.Path() / "a.json";
    const fs::path next = dir.Path() / "a.json.tmp";
    Write(file, R"({"n": 1})");
    DocumentCache cache;
    ASSERT_TRUE(cache.Load(file));
    Write(next, R"({"n": 2})");
    fs::last_write_time(next, fs::last_write_time(file));
    fs::rename(next, file);
    const auto replaced = cache.Load(file);
    ASSERT_TRUE(replaced) << replaced.Error();
    EXPECT_EQ(replaced.Value()->Root()["n"], 2);
    EXPECT_EQ(cache.Reads(), 2u);
}

// A cache keeping first reads hands out what it read first, however the file changed since; a
// read that failed is not kept, so the file is read again once it is there.
TEST(AssetsDocumentCache, KeepingFirstReadsHoldsTheFirstGoodReadOnly)
{
    engine::testing::TempDirectory dir("gb-documents");
    const fs::path file = dir.Path() / "a.json";
    DocumentCache cache(DocumentCache::Freshness::FirstRead);
    ASSERT_FALSE(cache.Load(file)) << "missing";
    Write(file, R"({"n": 1})");
    const auto first = cache.Load(file);
    ASSERT_TRUE(first) << first.Error();
    Write(file, R"({"n": 22})");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    const auto later = cache.Load(file);
    ASSERT_TRUE(later) << later.Error();
    EXPECT_EQ(later.Value(), first.Value());
    EXPECT_EQ(cache.Reads(), 2u) << "the failed read and the first good one";
}

// Every fault reads as a direct read reports it, and none is kept: the fixed file then loads.
TEST(AssetsDocumentCache, ReportsEveryFaultAsADirectReadAndKeepsNone)
{
    engine::testing::TempDirectory dir("gb-documents");
    struct Case
    {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}},
        {"malformed", [](const fs::path& f) { Write(f, "{\"n\": "); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"past the cap", [](const fs::path& f) { Write(f, "[" + std::string(64, ' ') + "]"); }},
    };
    for (const Case& c : cases)
    {
        const fs::path file = dir.Path() / (std::string(c.name) + ".json");
        c.make(file);
        DocumentCache cache;
        const auto cached = cache.Load(file, 32);
        const auto direct = JsonDocument::LoadFile(file, 32);
        ASSERT_FALSE(direct) << c.name;
        ASSERT_FALSE(cached) << c.name;
        EXPECT_EQ(cached.Error(), direct.Error()) << c.name;

        fs::remove_all(file);
        Write(file, "[1]");
        const auto fixed = cache.Load(file, 32);
        EXPECT_TRUE(fixed) << c.name << ": " << (fixed ? "" : fixed.Error());
    }
}

} // namespace
