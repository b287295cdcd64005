/*
 * Checks where save data and cache files are placed, and what a world's store does when its folder
 * cannot be used. Two parameter tables hand environment values straight to DataDirectory, so the
 * folder rules are tested without changing the process's real environment. The StoreService tests
 * then open a store for a harness world and write through it, reading back from a second world
 * when the data should be on disk and from the same world when it should live in memory.
 */
#include "engine/store/StoreService.h"

#include "engine/scene/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using engine::DataDirectory;
using engine::LogCapture;
using engine::LogLevel;
using engine::StoreService;
using engine::testing::Harness;
using engine::testing::TempDirectory;

struct ResolveCase
{
    const char* name;
    std::optional<fs::path> explicitPath;
    // The values stand in the order data home, home, cache home, as the tables show: {"/xdg",
    // "/home/u", "/cache"} gives /cache/groundbreak for the cache.
    DataDirectory::Environment env;
    std::string expected; // a path, or "error"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResolveCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const ResolveCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreDataDirectory : public ::testing::TestWithParam<ResolveCase>
{
};

TEST_P(StoreDataDirectory, Resolves)
{
    const ResolveCase& c = GetParam();
    auto dir = DataDirectory::Resolve(c.explicitPath, c.env);
    if (c.expected == "error")
    {
        ASSERT_FALSE(dir);
        EXPECT_NE(dir.Error().find("--data-dir"), std::string::npos) << dir.Error();
        return;
    }
    ASSERT_TRUE(dir) << dir.Error();
    EXPECT_EQ(dir.Value(), fs::path(c.expected));
}

// An explicit path is taken as it is, while the environment folders get groundbreak appended.
// "rel/xdg" is not absolute and "" is empty, so both fall through to /home/u/.local/share.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreDataDirectory,
    ::testing::Values(
        ResolveCase{"ExplicitWins", fs::path("/srv/saves"), {"/xdg", "/home/u", std::nullopt}, "/srv/saves"},
        ResolveCase{"XdgDataHome", std::nullopt, {"/xdg", "/home/u", std::nullopt}, "/xdg/groundbreak"},
        ResolveCase{
            "RelativeXdgIgnored", std::nullopt, {"rel/xdg", "/home/u", std::nullopt}, "/home/u/.local/share/groundbreak"},
        ResolveCase{"EmptyXdgIgnored", std::nullopt, {"", "/home/u", std::nullopt}, "/home/u/.local/share/groundbreak"},
        ResolveCase{
            "HomeFallback", std::nullopt, {std::nullopt, "/home/u", std::nullopt}, "/home/u/.local/share/groundbreak"},
        ResolveCase{"Nothing", std::nullopt, {std::nullopt, std::nullopt, std::nullopt}, "error"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CacheCase
{
    const char* name;
    DataDirectory::Environment env;
    std::string expected; // a path, or "error"
};

void PrintTo(const CacheCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreCacheDirectory : public ::testing::TestWithParam<CacheCase>
{
};

// The cache folder follows the same XDG rules as the saves, and never lands among them.
TEST_P(StoreCacheDirectory, Resolves)
{
    const CacheCase& c = GetParam();
    auto dir = DataDirectory::ResolveCache(c.env);
    if (c.expected == "error")
    {
        ASSERT_FALSE(dir);
        EXPECT_NE(dir.Error().find("XDG_CACHE_HOME"), std::string::npos) << dir.Error();
        return;
    }
    ASSERT_TRUE(dir) << dir.Error();
    EXPECT_EQ(dir.Value(), fs::path(c.expected));
    // Resolving the save folder from the same values must succeed here, so a case that expects a
    // cache path also needs a usable home or data home. XdgCacheHome, for one, compares
    // /cache/groundbreak with /xdg/groundbreak.
    EXPECT_NE(dir.Value(), DataDirectory::Resolve(std::nullopt, c.env).Value());
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreCacheDirectory,
    ::testing::Values(CacheCase{"XdgCacheHome", {"/xdg", "/home/u", "/cache"}, "/cache/groundbreak"},
                      CacheCase{"RelativeXdgIgnored", {"/xdg", "/home/u", "rel"}, "/home/u/.cache/groundbreak"},
                      CacheCase{"EmptyXdgIgnored", {std::nullopt, "/home/u", ""}, "/home/u/.cache/groundbreak"},
                      CacheCase{"HomeFallback", {std::nullopt, "/home/u", std::nullopt}, "/home/u/.cache/groundbreak"},
                      CacheCase{"Nothing", {std::nullopt, std::nullopt, std::nullopt}, "error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreService, PersistentStoreKeepsValuesAcrossWorlds)
{
    TempDirectory dir("gb-store");
    const engine::StoreOptions options{dir / "nested" / "data", "groundbreak.db"};
    {
        // The first world ends with this block, before the second one opens the same file, so the
        // 40 read below has to come from the disk.
        Harness h;
        StoreService& s = StoreService::OpenPersistent(h.GetWorld(), options);
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_EQ(&StoreService::Of(h.GetWorld()), &s) << "game code reaches the same service";
        ASSERT_TRUE(s.Store().SetInt("Currency", 40));
    }
    EXPECT_TRUE(fs::exists(dir / "nested" / "data" / "groundbreak.db"));
    Harness h;
    EXPECT_EQ(StoreService::OpenPersistent(h.GetWorld(), options).Store().GetInt("Currency"), 40);
}

TEST(StoreService, AnUnusableDataDirectoryLeavesAWorkingGame)
{
    TempDirectory dir("gb-store");
    // A regular file in the middle of the path makes creating the folder fail even for root, which
    // permission bits would not do.
    std::ofstream(dir / "file") << "a file where a directory should be";
    Harness h;
    StoreService* service = nullptr;
    {
        LogCapture capture(h.GetWorld().GetLog());
        service = &StoreService::OpenPersistent(h.GetWorld(), {dir / "file" / "saves", "groundbreak.db"});
        // Exactly one entry means that the folder and the consequence checked below stand in the
        // same message; it also makes Entries()[0] valid.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "data directory " + (dir / "file" / "saves").string() +
                                                          " cannot be created"))
            << capture.Entries()[0].message;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "will not be saved this run"));
    }
    EXPECT_FALSE(service->IsPersistent());
    ASSERT_TRUE(service->Store().SetInt("LevelProgress", 2));
    EXPECT_EQ(service->Store().GetInt("LevelProgress"), 2) << "the run goes on in memory";
}

TEST(StoreService, AWorldWithoutSetupGetsAMemoryStore)
{
    Harness h;
    StoreService& s = StoreService::Of(h.GetWorld());
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_EQ(s.Store().Describe(), "memory");
}

} // namespace
