/*
 * Bakes a font atlas, stores it in a cache folder and checks when a later load may reuse the
 * stored file. The fixture works on a private copy of the font, so tests can change its time and
 * bytes. A typical test loads once to fill the cache, alters the font or the cache file and loads
 * again, reading FromCache() for the path taken and CacheNote() for what was reported. The last
 * test needs no font and checks how the default folder follows the environment.
 */
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace
{

using namespace engine;
namespace fs = std::filesystem;

// A copy of the UI font in a folder of its own, with a cache folder beside it.
class FontCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto found = FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
        ASSERT_TRUE(found.IsOk()) << found.Error();
        // Other checkouts on the machine run these tests at the same time: a folder per process.
        root = fs::temp_directory_path() /
               ("gb_font_cache_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // A crashed run may have left a folder under the same process id, and a stale cache in it
        // would turn the first bake into a hit.
        fs::remove_all(root);
        fs::create_directories(root);
        font = root / "DejaVuSans-Bold.ttf";
        fs::copy_file(found.Value(), font);
        cache = root / "cache";
    }
    void TearDown() override { fs::remove_all(root); }

    // Records a failure and returns null when loading fails, because ASSERT macros cannot be used
    // in a function that returns a value. Callers therefore have to reckon with a null pointer.
    std::unique_ptr<FontAtlas> Load(const fs::path& folder)
    {
        auto loaded = FontAtlas::Load(font.string(), 48.0f, folder);
        EXPECT_TRUE(loaded.IsOk()) << loaded.Error();
        return loaded ? std::move(loaded.Value()) : nullptr;
    }
    fs::path CacheFile() const { return FontAtlasCache::FileFor(cache, font, 48.0f); }

    static void ExpectSameAtlas(const FontAtlas& a, const FontAtlas& b)
    {
        EXPECT_EQ(a.AtlasPixels(), b.AtlasPixels());
        EXPECT_EQ(a.Ascent(), b.Ascent());
        EXPECT_EQ(a.DistanceRange(), b.DistanceRange());
        for (const char32_t cp : {U'A', U'g', U'?', char32_t{0x2605}})
        {
            EXPECT_EQ(a.Find(cp).u0, b.Find(cp).u0);
            EXPECT_EQ(a.Find(cp).advance, b.Find(cp).advance);
        }
        EXPECT_EQ(a.MeasureWidth("LEVEL 3", 24), b.MeasureWidth("LEVEL 3", 24));
    }

    fs::path root;
    fs::path font;
    fs::path cache;
};

TEST_F(FontCache, TheFirstStartBakesAndStoresTheNextReadsTheSameAtlas)
{
    const auto baked = Load(cache);
    ASSERT_TRUE(baked);
    EXPECT_FALSE(baked->FromCache());
    EXPECT_TRUE(baked->CacheNote().empty()) << baked->CacheNote();
    EXPECT_TRUE(fs::exists(CacheFile()));
    for (const auto& entry : fs::directory_iterator(cache))
    {
        EXPECT_EQ(entry.path(), CacheFile()) << "no temporary file is left behind";
    }
    const auto cached = Load(cache);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->FromCache());
    ExpectSameAtlas(*baked, *cached);
}

TEST_F(FontCache, DamagedFilesAreReportedBakedAnewAndReplaced)
{
    // Loaded without the test's cache folder, so the damage done below cannot reach the atlas used
    // for comparison.
    const auto reference = Load({});
    ASSERT_TRUE(reference);
    struct Case
    {
        const char* what;
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"a flipped byte",
         [](const fs::path& f) {
             // Opening for both input and output keeps the contents, so one byte is overwritten a
             // third of the way in and the length stays the same.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 3));
             io.put('\x5A');
         }},
        {"not an atlas", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "hello"; }},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Makes sure a good file is there to damage: the first round bakes it, later rounds find
        // the one repaired by the round before.
        ASSERT_TRUE(Load(cache));
        c.damage(CacheFile());
        const auto again = Load(cache);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->FromCache());
        EXPECT_NE(again->CacheNote().find("damaged"), std::string::npos) << again->CacheNote();
        EXPECT_NE(again->CacheNote().find(CacheFile().string()), std::string::npos) << again->CacheNote();
        ExpectSameAtlas(*reference, *again);
        const auto repaired = Load(cache);
        ASSERT_TRUE(repaired);
        EXPECT_TRUE(repaired->FromCache()) << "the damaged file was replaced";
    }
}

TEST_F(FontCache, AChangedFontOrBakeSizeIsBakedAnewWithoutAWarning)
{
    ASSERT_TRUE(Load(cache));
    // A newer font file (same bytes, later time) and a font of other bytes both rebake.
    fs::last_write_time(font, fs::last_write_time(font) + std::chrono::seconds(5));
    auto touched = Load(cache);
    ASSERT_TRUE(touched);
    EXPECT_FALSE(touched->FromCache());
    EXPECT_TRUE(touched->CacheNote().empty()) << touched->CacheNote();
    // The rebake also has to replace the stored file, or the changed time would cause a new bake
    // at each start.
    EXPECT_TRUE(Load(cache)->FromCache());

    auto bigger = FontAtlas::Load(font.string(), 40.0f, cache);
    ASSERT_TRUE(bigger.IsOk());
    EXPECT_FALSE(bigger.Value()->FromCache());
    EXPECT_EQ(bigger.Value()->BakeSize(), 40.0f);

    // Same size and time, other contents: the content hash tells them apart.
    const auto when = fs::last_write_time(font);
    {
        // Overwrites the last byte, so the size stays. The block closes the stream first, as a
        // write flushed after the time is put back would change it again, and the rebake would
        // then prove nothing about the contents.
        std::fstream io(font, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(static_cast<std::streamoff>(fs::file_size(font) - 1));
        io.put('\x01');
    }
    fs::last_write_time(font, when);
    auto edited = Load(cache);
    ASSERT_TRUE(edited);
    EXPECT_FALSE(edited->FromCache());
}

TEST_F(FontCache, AnUnwritableCacheFolderStillLoadsTheFont)
{
    std::ofstream(root / "blocked") << "a file where the folder should be";
    const auto loaded = Load(root / "blocked" / "groundbreak");
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->FromCache());
    EXPECT_NE(loaded->CacheNote().find("cannot"), std::string::npos) << loaded->CacheNote();
    EXPECT_GT(loaded->Find('A').width, 0);
}

TEST(FontCacheFolder, FollowsXdgCacheHomeThenHome)
{
    // setenv may invalidate the pointer from getenv, so the text is copied; after that oldXdg is
    // just tested for null.
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/gb-xdg-cache", 1);
    // EXPECT rather than ASSERT lets the test go on after a failure and reach the code that
    // restores the variable.
    EXPECT_EQ(FontAtlasCache::DefaultFolder(), fs::path("/tmp/gb-xdg-cache/groundbreak"));
    ::setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home && *home)
    {
        EXPECT_EQ(FontAtlasCache::DefaultFolder(), fs::path(home) / ".cache" / "groundbreak");
    }
    // A variable that was unset is removed again, since setting it to "" would leave the process
    // in a different state.
    if (oldXdg)
    {
        ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    }
    else
    {
        ::unsetenv("XDG_CACHE_HOME");
    }
}

} // namespace
