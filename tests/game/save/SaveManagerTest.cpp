/*
 * Checks that SaveManager reads and writes straight through the world's key-value store, with
 * defaults for what is absent or unreadable. Most tests use an in-process harness and look at both
 * ends: they write through the manager and inspect the store, or plant a raw value in the store
 * and read it through the manager. Log captures confirm which problems are reported and at what
 * level. The last tests cover which instance is found and whether progress outlives the world that
 * saved it.
 */
#include "game/save/SaveManager.h"

#include "engine/core/Handle.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "game/save/KeyValueStoreUtils.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::LogCapture;
using engine::LogLevel;
using engine::testing::Harness;
using GameFlow::AudioSettings;
using GameFlow::KeyValueStoreUtils;
using GameFlow::SaveManager;

class SaveFixture : public ::testing::Test
{
protected:
    // Looked up on each call, so a test that replaces the service's store sees the new one.
    engine::KeyValueStore& Store() { return engine::StoreService::Of(m_Harness.GetWorld()).Store(); }
    engine::Log& GetLog() { return m_Harness.GetWorld().GetLog(); }

    // Must stay declared before m_Save, whose initialiser creates an object in this harness's
    // scene. The reference is then valid for as long as the harness lives.
    Harness m_Harness;
    SaveManager& m_Save = m_Harness.GetScene().CreateObject("save").AddComponent<SaveManager>();
};

// One integer setting: its store key, the value read while the key is absent, and the manager's
// getter and setter, held as std::function so that member pointers can be called with the manager
// as first argument.
struct IntKeyCase
{
    const char* key;
    std::int32_t absent;
    std::function<std::int32_t(const SaveManager&)> read;
    std::function<void(SaveManager&, std::int32_t)> write;
};

// Found by GoogleTest through argument-dependent lookup; without it, a failing case would be
// printed as raw bytes.
void PrintTo(const IntKeyCase& c, std::ostream* os)
{
    *os << c.key;
}

class SaveIntKeys : public SaveFixture, public ::testing::WithParamInterface<IntKeyCase>
{
};

TEST_P(SaveIntKeys, AbsentKeyGivesTheDefaultAndWritesLandAtOnce)
{
    const IntKeyCase& c = GetParam();
    EXPECT_EQ(c.read(m_Save), c.absent);
    EXPECT_FALSE(Store().HasKey(c.key)) << "reading writes nothing";
    c.write(m_Save, 3);
    // The fallback -100 differs from 3 and from every default in the cases, so a missing key
    // cannot pass for a stored value.
    EXPECT_EQ(Store().GetInt(c.key, -100), 3) << "stored under \"" << c.key << "\" at once";
    EXPECT_EQ(c.read(m_Save), 3);
    // Written behind the manager's back: a cached 3 would show here. The negative value also shows
    // that reading does not clamp.
    ASSERT_TRUE(Store().SetInt(c.key, -8));
    EXPECT_EQ(c.read(m_Save), -8) << "nothing is cached";
}

INSTANTIATE_TEST_SUITE_P(
    Save, SaveIntKeys,
    ::testing::Values(
        IntKeyCase{"LevelProgress", 0, &SaveManager::LevelProgress, &SaveManager::SetLevelProgress},
        IntKeyCase{"DummyLevelNumber", 1, &SaveManager::DummyLevelNumber, &SaveManager::SetDummyLevelNumber},
        IntKeyCase{"Currency", 0, &SaveManager::Currency, &SaveManager::SetCurrency},
        IntKeyCase{"QualityLevel", 0, &SaveManager::QualityLevel, &SaveManager::SetQualityLevel}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(SaveFixture, AFirstRunReadsEveryDefault)
{
    EXPECT_EQ(m_Save.LevelProgress(), 0);
    EXPECT_EQ(m_Save.DummyLevelNumber(), 1);
    EXPECT_EQ(m_Save.Currency(), 0);
    EXPECT_FALSE(m_Save.IsQualityLevelSaved());
    const AudioSettings audio = m_Save.LoadAudioSettings();
    EXPECT_FALSE(audio.EnableMusic);
    EXPECT_TRUE(audio.EnableSfx);
    EXPECT_EQ(audio.MasterVolume, 1.0f);
    // 0 is also what an absent quality level reads as, so only the presence of the key can tell
    // the two apart.
    m_Save.SetQualityLevel(0);
    EXPECT_TRUE(m_Save.IsQualityLevelSaved()) << "presence, not value, tells a saved quality level";
}

// The first half goes from settings to text and back; the loop goes from text to settings and back
// to text. The value 0.3 has no exact float form, so it must be written in its short form and not
// as the digits of the nearest double, and 1.0 must keep its ".0".
TEST_F(SaveFixture, AudioSettingsRoundTripByteForByte)
{
    m_Save.SaveAudioSettings(AudioSettings{true, true, 0.5f});
    const std::string oneLine = R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.5})";
    EXPECT_EQ(Store().GetString("AudioSettings"), oneLine);
    const AudioSettings back = m_Save.LoadAudioSettings();
    EXPECT_TRUE(back.EnableMusic);
    EXPECT_TRUE(back.EnableSfx);
    EXPECT_EQ(back.MasterVolume, 0.5f);

    for (const std::string& text :
         {oneLine, std::string(R"({"EnableMusic":false,"EnableSfx":false,"MasterVolume":0.3})"),
          std::string(R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":1.0})")})
    {
        ASSERT_TRUE(Store().SetString("AudioSettings", text));
        m_Save.SaveAudioSettings(m_Save.LoadAudioSettings());
        EXPECT_EQ(Store().GetString("AudioSettings"), text);
    }
}

struct BadTextCase
{
    const char* name;
    // A store value and not a string, so that a case can also hold a number under the key.
    engine::StoreValue stored;
    const char* warning; // part of the logged warning
};

void PrintTo(const BadTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveBadAudioSettings : public SaveFixture, public ::testing::WithParamInterface<BadTextCase>
{
};

TEST_P(SaveBadAudioSettings, FallBackToTheDefaultsWithAWarning)
{
    // Stored before the capture starts, so the log holds only what the read reports.
    ASSERT_TRUE(Store().Set("AudioSettings", GetParam().stored));
    LogCapture capture(GetLog());
    const AudioSettings audio = m_Save.LoadAudioSettings();
    EXPECT_FALSE(audio.EnableMusic);
    EXPECT_TRUE(audio.EnableSfx);
    EXPECT_EQ(audio.MasterVolume, 1.0f);
    // One bad value gives one warning. This is an ASSERT because the next line indexes the first
    // entry.
    ASSERT_EQ(capture.Entries().size(), 1u);
    const std::string& line = capture.Entries()[0].message;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "memory key \"AudioSettings\"")) << line;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, GetParam().warning)) << line;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "using the defaults")) << line;
    EXPECT_TRUE(Store().HasKey("AudioSettings")) << "reading destroys nothing";
}

// The positions are line and column, counted from 1. The truncated text is 26 characters long, so
// its error is at column 27, just past the end. The repeated key starts at column 21, after the 20
// characters up to the comma. In the nested case the brackets begin at column 16, already inside
// the object as level 1, so the 64th bracket, at column 15 + 64 = 79, opens level 65 and passes
// the limit of 64.
INSTANTIATE_TEST_SUITE_P(
    Save, SaveBadAudioSettings,
    ::testing::Values(
        BadTextCase{"NotJson", engine::StoreValue(std::string("music=on")), ":1:1: malformed JSON"},
        BadTextCase{"Truncated", engine::StoreValue(std::string(R"({"EnableMusic":true,"Enabl)")),
                    ":1:27: malformed JSON"},
        BadTextCase{"WrongFieldType", engine::StoreValue(std::string(R"({"EnableMusic":"yes"})")),
                    "field \"EnableMusic\": expected true or false"},
        BadTextCase{"NotAnObject", engine::StoreValue(std::string("[1]")), "expected an object"},
        BadTextCase{"NotText", engine::StoreValue(std::int32_t{7}), "holds a number, not JSON text"},
        // Deep enough to overflow the stack of a recursive reader on every boot.
        BadTextCase{"NestedFarTooDeep",
                    engine::StoreValue("{\"EnableMusic\":" + std::string(100000, '[') +
                                       std::string(100000, ']') + "}"),
                    ":1:79: nested deeper than 64 levels"},
        BadTextCase{"RepeatedMember",
                    engine::StoreValue(std::string(R"({"EnableMusic":true,"EnableMusic":false})")),
                    ":1:21: duplicate key \"EnableMusic\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A member the settings do not know is skipped without a warning, so text with extra fields still
// loads, and each missing member keeps its own default.
TEST_F(SaveFixture, ReadingKeepsDefaultsForAbsentMembers)
{
    ASSERT_TRUE(Store().SetString("AudioSettings", R"({"MasterVolume":0.25,"Future":1})"));
    LogCapture capture(GetLog());
    const AudioSettings audio = m_Save.LoadAudioSettings();
    EXPECT_FALSE(audio.EnableMusic);
    EXPECT_TRUE(audio.EnableSfx);
    EXPECT_EQ(audio.MasterVolume, 0.25f);
    EXPECT_TRUE(capture.Entries().empty());
}

// The text "4" is not converted to a number. The expected 1 is this key's own default, so neither
// a parsed 4 nor a plain 0 would pass.
TEST_F(SaveFixture, AnIntegerKeyHoldingAnotherTypeReadsAsItsDefault)
{
    ASSERT_TRUE(Store().SetString("DummyLevelNumber", "4"));
    LogCapture capture(GetLog());
    EXPECT_EQ(m_Save.DummyLevelNumber(), 1);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "key \"DummyLevelNumber\": holds text, not an integer; using 1"));
}

TEST_F(SaveFixture, KeyValueStoreUtilsClearDeletesTheKey)
{
    ASSERT_TRUE(KeyValueStoreUtils::Write(Store(), "Prefs", AudioSettings{true, false, 0.75f}));
    // 0.75 differs from the default volume of 1.0, so this read proves the value was stored and
    // the one after Clear proves it is gone.
    EXPECT_EQ(KeyValueStoreUtils::Read<AudioSettings>(Store(), "Prefs", GetLog()).MasterVolume, 0.75f);
    ASSERT_TRUE(KeyValueStoreUtils::Clear(Store(), "Prefs"));
    EXPECT_FALSE(Store().HasKey("Prefs"));
    EXPECT_EQ(KeyValueStoreUtils::Read<AudioSettings>(Store(), "Prefs", GetLog()).MasterVolume, 1.0f);
}

// A store whose disk is full.
class FullStore : public engine::MemoryStore
{
public:
    // Fails without storing anything, and puts the key in the message so a test can tell which
    // write was refused.
    engine::Status Set(std::string_view key, engine::StoreValue) override
    {
        return engine::Status::Fail("cannot save \"" + std::string(key) +
                                    "\" in full.db: database or disk is full");
    }
    // Reports the batch under its first key, so the batch must hold at least one write; the 0
    // passed on is ignored.
    engine::Status Apply(const engine::StoreBatch& batch) override
    {
        return Set(batch.Writes().front().key, 0);
    }
};

TEST_F(SaveFixture, ARefusedWriteIsLoggedAsAnError)
{
    // m_Save already exists when the store is replaced, so the errors below also show that it does
    // not hold on to the old one.
    engine::StoreService::Of(m_Harness.GetWorld()).SetStore(std::make_unique<FullStore>());
    LogCapture capture(GetLog());
    m_Save.SetCurrency(10);
    m_Save.SaveAudioSettings(AudioSettings{});
    // Exactly one entry for each refused write, whether it is a plain integer or the settings
    // text.
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot save \"Currency\" in full.db"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot save \"AudioSettings\" in full.db"));
}

TEST(SaveInstance, TheLastCreatedWinsAndADestroyedOneReadsAsNone)
{
    Harness h;
    engine::World& world = h.GetWorld();
    EXPECT_EQ(SaveManager::Instance(world), nullptr);
    SaveManager& first = h.GetScene().CreateObject("a").AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(world), &first);
    SaveManager& second = h.GetScene().CreateObject("b").AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(world), &second) << "no duplicate check";
    // The handle shows whether the first manager still lives, separately from what Instance
    // returns.
    engine::Handle<SaveManager> kept = &first;
    world.Destroy(second.GetSceneObject());
    h.Step();
    EXPECT_TRUE(kept) << "the earlier one is not destroyed";
    // Losing the latest instance does not bring back the earlier one, although that one is still
    // alive.
    EXPECT_EQ(SaveManager::Instance(world), nullptr);
}

TEST(SavePersistence, ProgressSurvivesARestart)
{
    // Declared before both harnesses, so it is destroyed after them and the directory outlasts
    // each store opened in it.
    engine::testing::TempDirectory dir("gb-save");
    const engine::StoreOptions options{dir.Path(), "groundbreak.db"};
    {
        // The inner scope ends the first world before the second opens the same file, so the
        // values read below can only come from disk.
        Harness h;
        engine::StoreService::OpenPersistent(h.GetWorld(), options);
        SaveManager& save = h.GetScene().CreateObject("save").AddComponent<SaveManager>();
        save.SetLevelProgress(3);
        save.SetCurrency(250);
        save.SaveAudioSettings(AudioSettings{true, false, 0.5f});
    }
    Harness h;
    engine::StoreService::OpenPersistent(h.GetWorld(), options);
    SaveManager& save = h.GetScene().CreateObject("save").AddComponent<SaveManager>();
    EXPECT_EQ(save.LevelProgress(), 3);
    EXPECT_EQ(save.Currency(), 250);
    // This key was not written, so its default must still show next to the saved ones.
    EXPECT_EQ(save.DummyLevelNumber(), 1);
    EXPECT_EQ(save.LoadAudioSettings().MasterVolume, 0.5f);
    // false is the opposite of the default, so it can only have come from the saved settings.
    EXPECT_FALSE(save.LoadAudioSettings().EnableSfx);
}

} // namespace
