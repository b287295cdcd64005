/*
 * Runs the built game as separate processes and judges them by exit code, by the two output
 * streams and by the files they leave. Each test has its own temporary folder: it writes scripts
 * or damaged inputs there, starts the program through RunGame in that folder, and reads back the
 * report, replay, sound log or save dump. What one run leaves in a --data-dir folder is often the
 * input of the next, so the order of runs within a test matters. ReadSoundLog and WidgetText turn
 * printed text into values that can be compared.
 */
#include "RunGame.h"

#include "engine/replay/InputLog.h"
#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"
#include "game/battle/MatchOutcome.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using gbtest::ReadFile;
using gbtest::RunGame;
using gbtest::WriteFile;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Waits for the menu before quitting, so a run that exits with 0 has booted all the way to it.
const char* const kToMenuAndQuit = "expect MainMenu within 30s\nquit\n";

TEST(AppHeadless, AutoplayMatchesPrintATableAndWriteTheReport)
{
    engine::testing::TempDirectory dir("gb-headless");
    // Neither a level nor a skill is given, so the level 0 and skill 0.75 in the heading below are
    // the defaults; seeds 7 to 8 follow from --seed 7 and two matches.
    const auto run = RunGame({"--headless", "--autoplay", "--matches", "2", "--jobs", "2", "--seed", "7",
                              "--report", "report.json", "--data-dir", "notes"},
                             dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "autoplay: 2 matches of level 0 (seeds 7 to 8, skill 0.75, 2 jobs)")) << run.out;
    for (const char* row :
         {"wins", "tiles at time-over", "bombs dropped", "tiles rebuilt", "real-time factor"})
    {
        EXPECT_TRUE(Has(run.out, row)) << row << "\n" << run.out;
    }
    // The table is expected on standard output and the progress on standard error; moving either
    // to the other stream fails the test.
    EXPECT_TRUE(Has(run.err, "autoplay: 2/2 matches")) << "the progress line\n" << run.err;
    auto report = engine::JsonDocument::LoadFile(dir / "report.json");
    ASSERT_TRUE(report) << report.Error();
    const engine::Json& root = report.Value().Root();
    EXPECT_EQ(root["matches"], 2);
    EXPECT_EQ(root["errors"], 0);
    ASSERT_EQ(root["match_list"].size(), 2u);
    // Both sides together hold all 80 tiles of the level, so the sum is fixed while the split
    // depends on the match.
    EXPECT_EQ(root["match_list"][0]["player_tiles"].get<int>() +
                  root["match_list"][0]["opponent_tiles"].get<int>(),
              80);
}

// A match recorded in one process replays in another, frame for frame; a recording whose
// input was changed is caught with the frame where the states part.
TEST(AppHeadless, ARecordedMatchReplaysOnASecondRunAndATamperedOneDoesNot)
{
    engine::testing::TempDirectory dir("gb-headless");
    const auto recorded =
        RunGame({"--headless", "--autoplay", "--seed", "9", "--record", "match.replay"}, dir.Path());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out << recorded.err;
    EXPECT_TRUE(Has(recorded.out, "recorded ")) << recorded.out;
    // The replay is given no seed and no other option, so what it needs to repeat the match has to
    // come from the recording.
    const auto replayed = RunGame({"--replay", "match.replay"}, dir.Path());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_TRUE(Has(replayed.out, "groundbreak: replay match.replay verified:")) << replayed.out;

    auto log = engine::InputLog::Load(dir / "match.replay");
    ASSERT_TRUE(log) << log.Error();
    std::int64_t changed = 0;
    // Changes one single input: the first sideways stick event in the second half of the recording
    // is mirrored. Everything before that frame stays identical, so the replay has a long matching
    // stretch before the states part.
    for (engine::InputLogEvent& e : log.Value().events)
    {
        // A stick value of zero is passed over because negating it would change nothing.
        if (e.record.kind == engine::InputRecordKind::GamepadStick && e.record.value.x != 0.0f &&
            e.frame > log.Value().frames / 2)
        {
            e.record.value.x = -e.record.value.x;
            changed = e.frame;
            break;
        }
    }
    // Still 0 if no event qualified; the replay below would then run an unchanged recording and
    // prove nothing.
    ASSERT_GT(changed, 0);
    ASSERT_TRUE(log.Value().Save(dir / "tampered.replay"));
    const auto tampered = RunGame({"--replay", "tampered.replay"}, dir.Path());
    EXPECT_EQ(tampered.exitCode, 1);
    const std::string mark = "the state differs from frame ";
    const std::size_t at = tampered.err.find(mark);
    ASSERT_NE(at, std::string::npos) << tampered.err;
    // stoll reads the digits right after the mark and stops at the first character that is not
    // one.
    const std::int64_t frame = std::stoll(tampered.err.substr(at + mark.size()));
    // The stick lands in the frame's input phase; the character moves at the next fixed step.
    EXPECT_GE(frame, changed);
    // With the input changed at frame 500, a report of 500, 501 or 502 passes. An earlier frame
    // would mean the runs had parted before the change.
    EXPECT_LE(frame, changed + 2);

    std::string text = ReadFile(dir / "match.replay");
    // Half of the text leaves a file without its end, which has to be refused by name instead of
    // being replayed as a shorter match.
    WriteFile(dir / "cut.replay", text.substr(0, text.size() / 2));
    const auto cut = RunGame({"--replay", "cut.replay"}, dir.Path());
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(Has(cut.err, "cut.replay")) << cut.err;
    EXPECT_TRUE(Has(cut.err, "cut short")) << cut.err;
}

TEST(AppHeadless, ScriptMistakesNameFileLineAndStep)
{
    engine::testing::TempDirectory dir("gb-headless");
    // The mistake is on the second line, after a step that works, so the message has to count
    // lines from 1 and quote the step as written.
    WriteFile(dir / "bad.script", "expect MainMenu within 30s\njump\n");
    const auto bad = RunGame({"--script", "bad.script"}, dir.Path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(Has(bad.err, "groundbreak: bad.script:2: step 'jump': unknown step 'jump'")) << bad.err;

    // A well-formed step can fail as well: the script stays in the menu, the 1 s limit runs out,
    // and the message has to name the screen that was there instead.
    WriteFile(dir / "late.script", "expect MainMenu within 30s\nexpect ShopView within 1s\n");
    const auto late = RunGame({"--script", "late.script"}, dir.Path());
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_TRUE(Has(
        late.err, "late.script:2: step 'expect ShopView within 1s': the screen shown is MainMenu after 1 s"))
        << late.err;
}

// The settings a script changes through the menu are in the save file afterwards, and
// --dump-save prints them.
TEST(AppHeadless, DumpSavePrintsWhatAScriptLeftInTheSaves)
{
    engine::testing::TempDirectory dir("gb-headless");
    // The toggle is pressed once on fresh saves, where music starts off, so the saved value must
    // come out as true.
    WriteFile(dir / "music.script", "expect MainMenu within 30s\n"
                                    "press SettingsButton\n"
                                    "expect SettingsMenu\n"
                                    "press MusicToggle\n"
                                    "press DoneButton\n"
                                    "expect MainMenu\n"
                                    "quit\n");
    const auto run = RunGame({"--script", "music.script", "--data-dir", "saves"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto dump = RunGame({"--dump-save", "--data-dir", "saves"}, dir.Path());
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    auto json = engine::JsonDocument::Parse(dump.out, "dump");
    ASSERT_TRUE(json) << json.Error() << dump.out;
    ASSERT_TRUE(json.Value().Root().contains("AudioSettings")) << dump.out;
    // The value of AudioSettings is itself a string of JSON text. It is taken out as a string
    // first because in the raw dump its inner quotes are escaped and the search would miss them.
    EXPECT_TRUE(Has(json.Value().Root()["AudioSettings"].get<std::string>(), "\"EnableMusic\":true"))
        << dump.out;
}

// The clips of a sound log ("<frame> <clip>" or "<frame> <clip> loop" a line, frames in
// order), each with how often it sounded and whether as a loop.
struct SoundLog
{
    std::map<std::string, int> once;
    std::map<std::string, int> loops;
    std::string error; // the first line that is not a cue, or frames out of order

    // Uses find, since operator[] would insert a missing clip and so cannot be used on a const
    // map; a clip that never sounded gives 0.
    static int Count(const std::map<std::string, int>& of, const char* clip)
    {
        const auto it = of.find(clip);
        return it == of.end() ? 0 : it->second;
    }
};

// Splits each line into words and counts it under its clip. A line that breaks the format is left
// out of the counts and the first such line is kept in error, so a caller checks error before
// trusting a count of 0.
SoundLog ReadSoundLog(const std::string& text)
{
    SoundLog log;
    std::istringstream lines(text);
    std::string line;
    // Lies below every real frame number, so a first cue at frame 0 is in order.
    long long last = -1;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        long long frame = -1;
        std::string clip;
        std::string kind;
        std::string extra;
        // Missing words leave their strings empty, and a fourth word lands in extra, which marks
        // the line as wrong.
        words >> frame >> clip >> kind >> extra;
        // Equal frames pass, as several clips may start in one frame: after a cue at 120, another
        // at 120 counts and one at 119 is an error.
        if (frame < last || clip.empty() || !(kind.empty() || kind == "loop") || !extra.empty())
        {
            log.error = log.error.empty() ? line : log.error;
            // Skipped before last is updated, so a bad line does not shift the order check for the
            // lines after it.
            continue;
        }
        last = frame;
        // The conditional yields the map itself, not a copy: "120 Pickup" raises once["Pickup"],
        // while "120 MenuMusic loop" raises loops["MenuMusic"].
        ++(kind.empty() ? log.once : log.loops)[clip];
    }
    return log;
}

// One level-0 match through the menus with the bot on the player's side, its sounds listed.
gbtest::GameRun PlayListening(const fs::path& dir, const std::vector<std::string>& extra)
{
    // Either result screen will do, so a lost match gives a log too; the extra second leaves
    // frames in which the sounds of the result can be logged before the game quits.
    WriteFile(dir / "match.script", "expect MainMenu within 30s\n"
                                    "press PlayButton\n"
                                    "expect LevelSelectionScreen\n"
                                    "press LevelSelectButton#1\n"
                                    "expect Hud within 30s\n"
                                    "autoplay on\n"
                                    "expect LevelCompleteScreen|GameoverScreen within 200s\n"
                                    "wait 1s\n"
                                    "quit\n");
    // The log has the same name in every call, so a caller has to read cues.log before playing
    // again. The seed is fixed too, and extra can add options such as a data folder.
    std::vector<std::string> args = {"--script", "match.script", "--seed", "3", "--sound-log", "cues.log"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, dir);
}

// A scripted match's sound log holds every moment of play; with effects off it holds none of
// them and with music off no music.
TEST(AppHeadless, TheSoundLogOfAMatchListsItsCuesAndFollowsTheSettings)
{
    engine::testing::TempDirectory dir("gb-headless");
    // First run: music off (the first run's setting), effects on.
    const auto heard = PlayListening(dir.Path(), {});
    ASSERT_EQ(heard.exitCode, 0) << heard.out << heard.err;
    const SoundLog effects = ReadSoundLog(ReadFile(dir / "cues.log"));
    EXPECT_EQ(effects.error, "");
    for (const char* clip :
         {"ButtonSound", "Pickup", "BrickPlace", "BombFuse", "BombExplosion", "TileRebuilt", "CountdownTick"})
    {
        EXPECT_GT(SoundLog::Count(effects.once, clip), 0) << clip << " never sounded";
    }
    // The sum is 1 whoever wins: one jingle, never both and never none.
    EXPECT_EQ(SoundLog::Count(effects.once, "WinJingle") + SoundLog::Count(effects.once, "LoseJingle"), 1)
        << "the result";
    EXPECT_EQ(SoundLog::Count(effects.once, "CountdownTick"), 10);
    EXPECT_TRUE(effects.loops.empty()) << "music is off";

    // Second run, on saves where the player turned music on and effects off.
    WriteFile(dir / "settings.script", "expect MainMenu within 30s\n"
                                       "press SettingsButton\n"
                                       "expect SettingsMenu\n"
                                       "press MusicToggle\n"
                                       "press SfxToggle\n"
                                       "press DoneButton\n"
                                       "expect MainMenu\n"
                                       "quit\n");
    // One press each turns music from off to on and effects from on to off. The saves folder
    // carries both settings into the next run, which has to name the same folder.
    const auto set = RunGame({"--script", "settings.script", "--data-dir", "saves"}, dir.Path());
    ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
    const auto music = PlayListening(dir.Path(), {"--data-dir", "saves"});
    ASSERT_EQ(music.exitCode, 0) << music.out << music.err;
    const SoundLog onlyMusic = ReadSoundLog(ReadFile(dir / "cues.log"));
    EXPECT_EQ(onlyMusic.error, "");
    // The message reads the first entry of the map, which is fine because it is evaluated only
    // when the check fails, and then the map is not empty.
    EXPECT_TRUE(onlyMusic.once.empty())
        << "effects are off, yet " << onlyMusic.once.begin()->first << " sounded";
    // A count of 2 would mean that the loop was started again while it should have kept playing.
    EXPECT_EQ(SoundLog::Count(onlyMusic.loops, "MenuMusic"), 1);
    EXPECT_EQ(SoundLog::Count(onlyMusic.loops, "BattleMusic"), 1) << "the match has its own loop";
}

TEST(AppHeadless, ADamagedSaveFileIsSetAsideAndTheGameRuns)
{
    engine::testing::TempDirectory dir("gb-headless");
    fs::create_directories(dir / "saves");
    // The file exists and has content but is no database, which differs from a missing save, where
    // there would be nothing to set aside.
    const std::string garbage(3000, 'x');
    WriteFile(dir / "saves" / "groundbreak.db", garbage);
    WriteFile(dir / "menu.script", kToMenuAndQuit);
    const auto run = RunGame({"--script", "menu.script", "--data-dir", "saves"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(
        Has(run.err, "groundbreak.db: the save file cannot be used (file is not a database); moved it to"))
        << run.err;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir / "saves"))
    {
        // rfind with position 0 can match only at the start of the name, so this is a prefix test;
        // whatever follows the prefix is left open.
        if (entry.path().filename().string().rfind("groundbreak.db.corrupt-", 0) == 0)
        {
            ++aside;
            EXPECT_EQ(ReadFile(entry.path()), garbage) << "the damaged file is kept as it was";
        }
    }
    // Exactly one copy: none would mean the player's file was lost, and more would mean it was
    // moved aside repeatedly.
    EXPECT_EQ(aside, 1);
    // A second process opens the same folder, so this also shows that the replacement written by
    // the first run can be read.
    const auto dump = RunGame({"--dump-save", "--data-dir", "saves"}, dir.Path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_TRUE(Has(dump.out, "QualityLevel")) << "the fresh save file is in use\n" << dump.out;
}

TEST(AppHeadless, AnUnusableDataFolderLeavesAWorkingGame)
{
    engine::testing::TempDirectory dir("gb-headless");
    // A regular file stands where the path needs a folder, so a-file/saves can be neither opened
    // nor created.
    WriteFile(dir / "a-file", "not a folder");
    WriteFile(dir / "menu.script", kToMenuAndQuit);
    const auto run = RunGame({"--script", "menu.script", "--data-dir", "a-file/saves"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "a-file/saves")) << run.err;
    EXPECT_TRUE(Has(run.err, "progress will not be saved this run")) << run.err;
    // The same folder that only costs the game its saving makes the dump fail: without readable
    // values it has nothing to print, hence exit code 1.
    const auto dump = RunGame({"--dump-save", "--data-dir", "a-file/saves"}, dir.Path());
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_TRUE(Has(dump.err, "no saved values could be read")) << dump.err;
}

// A dump only looks: a folder without a save, or one that does not exist (a mistyped path),
// shows no values and is left as it was.
TEST(AppHeadless, ADumpOfAFolderWithoutASaveMakesNone)
{
    engine::testing::TempDirectory dir("gb-headless");
    fs::create_directories(dir / "empty");
    for (const char* folder : {"empty", "mistyped/saves"})
    {
        const auto dump = RunGame({"--dump-save", "--data-dir", folder}, dir.Path());
        // Having no save is not an error, unlike the unusable folder in the test before: the exit
        // code is 0 and standard output is still valid JSON, with the explanation on standard
        // error.
        EXPECT_EQ(dump.exitCode, 0) << folder << ": " << dump.err;
        EXPECT_EQ(dump.out, "{}\n") << folder;
        EXPECT_TRUE(Has(dump.err, "holds no save yet")) << dump.err;
    }
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
    EXPECT_FALSE(fs::exists(dir / "mistyped"));
}

TEST(AppHeadless, ATruncatedLevelFileLeadsBackToTheMenuWithItsMessage)
{
    engine::testing::TempDirectory dir("gb-headless");
    const fs::path content = dir / "content";
    // The damage is done to a copy, so the source content stays whole; GB_CONTENT_DIR points this
    // one run at the copy.
    fs::copy(GB_CONTENT_SOURCE, content, fs::copy_options::recursive);
    const std::string level = ReadFile(content / "levels" / "level_0.json");
    WriteFile(content / "levels" / "level_0.json", level.substr(0, level.size() / 2));
    // After the level button the script waits for MainMenu instead of Hud, then opens the level
    // selection a second time to show that the menu still responds. It has no quit step: reaching
    // its end also gives exit code 0.
    WriteFile(dir / "level.script", "expect MainMenu within 30s\n"
                                    "press PlayButton\n"
                                    "expect LevelSelectionScreen\n"
                                    "press LevelSelectButton#1\n"
                                    "expect MainMenu within 30s\n"
                                    "press PlayButton\n"
                                    "expect LevelSelectionScreen\n"
                                    "print still playable\n");
    const auto run =
        RunGame({"--script", "level.script"}, dir.Path(), {"GB_CONTENT_DIR=" + content.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "levels/level_0.json:")) << run.err;
    EXPECT_TRUE(Has(run.err, "malformed JSON")) << run.err;
    EXPECT_TRUE(Has(run.out, "still playable")) << run.out;
}

} // namespace

namespace
{

// The text of the widget `name` in a dump's JSON lines (after `from`), or "" when absent.
std::string WidgetText(const std::string& dump, const std::string& name, std::size_t from = 0)
{
    // Relies on the dump writing text directly after name. For BombCount the key is
    // "name":"BombCount","text":" and the result is what follows it, such as 0/3.
    const std::string key = "\"name\":\"" + name + "\",\"text\":\"";
    const std::size_t at = dump.find(key, from);
    if (at == std::string::npos)
    {
        return {};
    }
    const std::size_t begin = at + key.size();
    // The text ends at the next quote, so this suits widgets whose text holds no quote itself. The
    // first match after from wins; with several dumps in one output, from selects the one to read.
    return dump.substr(begin, dump.find('"', begin) - begin);
}

} // namespace

// A script reads what the battle screen and the result card tell: the carried counts at the
// start of a match, then after running off the field the reason, both sides' tiles and the
// nothing a fall pays.
TEST(AppHeadless, TheDumpReadsTheCarriedCountsAndTheResultCard)
{
    engine::testing::TempDirectory dir("gb-headless");
    // Dumps twice, with a printed marker between them: once shortly after the start, and once
    // after the stick has been held to one side until the character is off the field.
    WriteFile(dir / "fall.script", "expect MainMenu within 30s\n"
                                   "press PlayButton\n"
                                   "expect LevelSelectionScreen\n"
                                   "press LevelSelectButton#1\n"
                                   "expect Hud within 30s\n"
                                   "wait 30 frames\n"
                                   "dump\n"
                                   "print after-the-fall\n"
                                   "hold -1 0 6s\n"
                                   "expect GameoverScreen within 10s\n"
                                   "dump\n"
                                   "quit\n");
    const auto run = RunGame({"--script", "fall.script"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // No start position is given, so these two read the first dump.
    EXPECT_EQ(WidgetText(run.out, "BombCount"), "0/3") << run.out;
    EXPECT_EQ(WidgetText(run.out, "BrickCount"), "0/10") << run.out;
    // Position of the marker; searches from here on see the second dump and cannot pick up a
    // widget from the first.
    const std::size_t after = run.out.find("after-the-fall\n");
    ASSERT_NE(after, std::string::npos) << run.out;
    EXPECT_EQ(WidgetText(run.out, "Reason", after), "You fell off!") << run.out;
    EXPECT_EQ(WidgetText(run.out, "Amount", after), "+0") << run.out;
    const std::string held = WidgetText(run.out, "PlayerTiles", after);
    const std::string other = WidgetText(run.out, "OpponentTiles", after);
    // stoi throws on an empty string, so a missing widget has to end the test here with the output
    // shown.
    ASSERT_FALSE(held.empty() || other.empty()) << run.out;
    EXPECT_EQ(std::stoi(held) + std::stoi(other), 80) << "the first level's field";
}

// A won level's gold is spent on the upgrades in the menu; the game quits; a new process on the
// same data folder shows the same levels and gold in its menu, and the saves hold them.
TEST(AppHeadless, UpgradesBoughtAfterAWinAreThereInTheNextProcess)
{
    engine::testing::TempDirectory dir("gb-headless");
    // The dump comes before NextButton because the card's amount, tiles and stars are read from
    // it. Names with a space are quoted in press steps, and the 10 frames after the last purchase
    // pass before the game quits.
    WriteFile(dir / "shop.script", "expect MainMenu within 30s\n"
                                   "press PlayButton\n"
                                   "expect LevelSelectionScreen\n"
                                   "press LevelSelectButton#1\n"
                                   "expect Hud within 30s\n"
                                   "autoplay on\n"
                                   "expect LevelCompleteScreen|GameoverScreen within 300s\n"
                                   "dump\n"
                                   "press NextButton\n"
                                   "expect MainMenu within 30s\n"
                                   "press \"Blast Radius\"\n"
                                   "press \"Brick Capacity\"\n"
                                   "press Speed\n"
                                   "wait 10 frames\n"
                                   "quit\n");
    WriteFile(dir / "look.script", "expect MainMenu within 30s\ndump\nquit\n");
    const char* const kUpgrades[] = {"Blast Radius", "Brick Capacity", "Speed"};
    // The bot wins most seeds; a lost one is tried again with the next seed on fresh saves.
    for (int seed = 1; seed <= 6; ++seed)
    {
        const std::string saves = "saves-" + std::to_string(seed);
        const auto shop = RunGame(
            {"--script", "shop.script", "--data-dir", saves, "--seed", std::to_string(seed)}, dir.Path());
        // Looked at before the exit code, since a lost match makes the script fail and must lead
        // to another seed, not to a failed test.
        if (!Has(shop.out, "\"screen\":\"LevelCompleteScreen\""))
        {
            continue; // lost: the script stops at the missing next button
        }
        ASSERT_EQ(shop.exitCode, 0) << shop.out << shop.err;
        // The saves were fresh, so the amount on the card is also the whole balance before
        // shopping. stoi accepts a leading plus sign, as in the "+0" of a fall.
        const int won = std::stoi(WidgetText(shop.out, "Amount"));
        // The win card's account as a script reads it: both sides' tiles and the stars of the share.
        const int held = std::stoi(WidgetText(shop.out, "PlayerTiles"));
        const int other = std::stoi(WidgetText(shop.out, "OpponentTiles"));
        EXPECT_GE(held, other) << shop.out;
        // The expected stars come from the game's own StarsForShare, so this checks that the card
        // agrees with the rule, not the rule itself.
        EXPECT_EQ(WidgetText(shop.out, "Stars"),
                  std::to_string(MatchOutcome::StarsForShare(held, held + other)) + " of 3 stars")
            << shop.out;

        const auto look = RunGame({"--script", "look.script", "--data-dir", saves}, dir.Path());
        ASSERT_EQ(look.exitCode, 0) << look.out << look.err;
        const auto dump = RunGame({"--dump-save", "--data-dir", saves}, dir.Path());
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        auto saved = engine::JsonDocument::Parse(dump.out, "saves");
        ASSERT_TRUE(saved) << saved.Error() << dump.out;
        const engine::Json& values = saved.Value().Root();
        int bought = 0;
        for (const char* upgrade : kUpgrades)
        {
            const int level = values.value(upgrade, -1);
            // An upgrade starts at level 1 and is pressed once, so 2 means bought and 1 means the
            // gold no longer sufficed. The default of -1 makes a missing key fail.
            EXPECT_TRUE(level == 1 || level == 2) << upgrade << ": " << dump.out;
            bought += level == 2 ? 1 : 0;
            EXPECT_EQ(WidgetText(look.out, upgrade), std::string(upgrade) + " Lvl : " + std::to_string(level))
                << look.out;
        }
        // Every upgrade's first level costs 100, and the win paid at least 150.
        EXPECT_GE(bought, 1) << dump.out;
        // With 230 won and two upgrades bought, 230 - 100 * 2 = 30 must be left. Counting the
        // purchases from the saved levels keeps the check valid for any reward.
        EXPECT_EQ(values.value("Currency", -1), won - 100 * bought) << dump.out;
        // In the menu's dump Amount is the balance, so the new process has to show the same number
        // as the saves.
        EXPECT_EQ(WidgetText(look.out, "Amount"), std::to_string(won - 100 * bought)) << look.out;
        return;
    }
    // Reached only when all six seeds were lost, so a run without a single win cannot pass
    // unnoticed.
    FAIL() << "the bot lost every seed tried";
}
