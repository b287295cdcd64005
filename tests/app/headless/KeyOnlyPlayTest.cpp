// The real executable played from the keyboard and a gamepad alone, as a desktop player without
// a mouse would: every input of these scripts is a `key` or `pad` step through the window's
// input bridge; the saves the runs leave say what the keys did.
#include "RunGame.h"

#include "engine/core/Log.h"
#include "engine/serial/JsonDocument.h"
#include "engine/store/SqliteStore.h"
#include "engine/testing/TempDirectory.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

using gbtest::RunGame;
using gbtest::WriteFile;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The saves of `saves` as JSON (the --dump-save of a fresh process).
engine::Json DumpSave(const engine::testing::TempDirectory& dir, const std::string& saves)
{
    const auto dump = RunGame({"--dump-save", "--data-dir", saves}, dir.Path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    auto saved = engine::JsonDocument::Parse(dump.out, "saves");
    EXPECT_TRUE(saved) << saved.Error() << dump.out;
    return saved ? saved.Value().Root() : engine::Json::object();
}

// The music switch of the saved audio settings.
bool MusicOn(const engine::Json& saved)
{
    auto audio =
        engine::JsonDocument::Parse(saved.value("AudioSettings", std::string("{}")), "audio settings");
    EXPECT_TRUE(audio) << audio.Error();
    return audio && audio.Value().Root().value("EnableMusic", false);
}

// Boot → main menu → level select → a won match → next → an upgrade → a setting → quit. The
// focus starts on PLAY, on the first level and on NEXT; up from PLAY is the middle card (Brick
// Capacity), down twice from it SETTINGS, whose first switch (music) has the focus; Esc leaves
// the settings, Esc on the main menu asks whether to quit and left reaches QUIT.
const char* const kKeyOnlyRound = "expect MainMenu within 30s\n"
                                  "key Return\n"
                                  "expect LevelSelectionScreen\n"
                                  "pad A\n"
                                  "expect Hud within 30s\n"
                                  "autoplay on\n"
                                  "expect LevelCompleteScreen|GameoverScreen within 300s\n"
                                  "autoplay off\n"
                                  "dump\n"
                                  "key Space\n"
                                  "expect MainMenu within 30s\n"
                                  "pad Up\n"
                                  "key Return\n"
                                  "wait 10 frames\n"
                                  "key Down\n"
                                  "pad Down\n"
                                  "key Return\n"
                                  "expect SettingsMenu\n"
                                  "key Return\n"
                                  "wait 5 frames\n"
                                  "pad B\n"
                                  "expect MainMenu\n"
                                  "key Escape\n"
                                  "expect QuitConfirm\n"
                                  "key Left\n"
                                  "key Return\n"
                                  "wait 5s\n"
                                  "print the game did not quit\n";

TEST(KeyOnlyPlay, KeysAndPadButtonsAloneWinALevelBuyAnUpgradeChangeASettingAndQuit)
{
    engine::testing::TempDirectory dir("gb-keys");
    WriteFile(dir / "keys.script", kKeyOnlyRound);
    WriteFile(dir / "menu.script", "expect MainMenu within 30s\nquit\n");
    ASSERT_EQ(RunGame({"--script", "menu.script", "--data-dir", "untouched"}, dir.Path()).exitCode, 0);
    const engine::Json untouched = DumpSave(dir, "untouched");
    // The bot wins most seeds; a lost one is tried again with the next seed on fresh saves.
    for (int seed = 1; seed <= 6; ++seed)
    {
        const std::string saves = "saves-" + std::to_string(seed);
        const auto run = RunGame(
            {"--script", "keys.script", "--data-dir", saves, "--seed", std::to_string(seed)}, dir.Path());
        if (!Has(run.out, "\"screen\":\"LevelCompleteScreen\""))
        {
            continue; // lost: the script stops where the main menu does not come
        }
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_FALSE(Has(run.out, "the game did not quit")) << run.out;
        const engine::Json saved = DumpSave(dir, saves);
        EXPECT_EQ(saved.value("LevelProgress", -1), 1) << "the won level counts";
        EXPECT_EQ(saved.value("Brick Capacity", -1), 2) << "the focused card was bought";
        EXPECT_EQ(saved.value("Blast Radius", -1), 1);
        EXPECT_EQ(saved.value("Speed", -1), 1);
        EXPECT_NE(MusicOn(saved), MusicOn(untouched)) << "the Return on the music switch turned it over";
        return;
    }
    FAIL() << "the bot lost on six seeds in a row";
}

// Space on a menu chooses the focused widget (PLAY, then the first level); it never taps the
// middle of the window, where the upgrade cards are: the gold and the upgrades stay as they were.
TEST(KeyOnlyPlay, SpaceTwiceOnTheMainMenuSpendsNoGold)
{
    engine::testing::TempDirectory dir("gb-keys");
    engine::Log quiet(false);
    std::filesystem::create_directories(dir / "saves");
    {
        auto store = engine::SqliteStore::Open(dir / "saves" / "groundbreak.db", quiet);
        ASSERT_TRUE(store.IsOk()) << store.Error();
        ASSERT_TRUE(store.Value()->Set("Currency", std::int32_t{222}));
    }
    WriteFile(dir / "space.script", "expect MainMenu within 30s\n"
                                    "key Space\n"
                                    "key Space\n"
                                    "wait 30 frames\n"
                                    "dump\n"
                                    "quit\n");
    const auto run = RunGame({"--script", "space.script", "--data-dir", "saves"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const engine::Json saved = DumpSave(dir, "saves");
    EXPECT_EQ(saved.value("Currency", -1), 222) << saved.dump();
    for (const char* upgrade : {"Blast Radius", "Brick Capacity", "Speed"})
    {
        EXPECT_LE(saved.value(upgrade, 1), 1) << upgrade << ": " << saved.dump();
    }
}

} // namespace
