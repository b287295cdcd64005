/*
 * Checks that level text either becomes usable data or is refused with an error naming the exact
 * place and field, and that the outcome carries through a scene load and a whole game session.
 * Broken levels start as the text of test_small.json, get one fault by text replacement, and go to
 * the parser or into a temporary content folder. The expected positions depend on that file's
 * layout, so a line or indent added there shifts them. Other tests load accepted levels and look
 * at the built battle or at what remains after unloading.
 */
#include "tests/game/GameFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/MaterialLibrary.h"
#include "game/level/LevelLoader.h"
#include "game/skins/CharacterSkin.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

// A file that cannot be opened gives an empty string instead of an error; the trouble then
// surfaces in Edit, which does not find its search text.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the file again on each call, so one test's edit cannot leak into another.
std::string SmallLevel()
{
    return ReadText(std::filesystem::path(GB_SOURCE_DIR) / "content/levels/test_small.json");
}

// Replaces the first occurrence of `from` in `text`.
std::string Edit(std::string text, const std::string& from, const std::string& to)
{
    // A missing `from` fails the test but still returns the unedited text, since ASSERT cannot be
    // used in a function that returns a value. Without this check, a reformatted level file would
    // pass through whole and the test would fail later for a misleading reason.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct BrokenCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    // Must be long enough to hit the intended spot, because the first match is the one replaced.
    std::string from;
    std::string to;
    std::string where;   // "line:column" expected in the message
    std::string message; // the rest expected in it
};

class LevelFileBroken : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(LevelFileBroken, IsRefusedWithTheFileLineAndField)
{
    const BrokenCase& c = GetParam();
    engine::Result<LevelData> level =
        LevelLoader::Parse(Edit(SmallLevel(), c.from, c.to), "levels/broken.json");
    ASSERT_FALSE(level.IsOk());
    // The colons on both sides pin the position exactly: an expected 1:1 cannot match an error at
    // 1:17 or 11:1.
    EXPECT_NE(level.Error().find("levels/broken.json:" + c.where + ":"), std::string::npos) << level.Error();
    EXPECT_NE(level.Error().find(c.message), std::string::npos) << level.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileBroken,
    ::testing::Values(
        BrokenCase{"shortLine", "\"####\",\n      \"####\",\n      \"####\"\n",
                   "\"####\",\n      \"###\",\n      \"####\"\n", "10:7",
                   "field \"grid.cells[2]\": is 3 cells long for 4 columns"},
        BrokenCase{"badCell", "\"####\",\n      \"####\"\n", "\"####\",\n      \"#x##\"\n", "11:7",
                   "field \"grid.cells[3]\": cell 2 is 'x'"},
        BrokenCase{"rowCount", "\"rows\": 4", "\"rows\": 5", "7:14",
                   "field \"grid.cells\": holds 4 lines for 5 rows"},
        BrokenCase{"smartness", "\"smartness\": 0.3", "\"smartness\": 1.5", "18:18",
                   "field \"difficulty.smartness\""},
        BrokenCase{"tinyCells", "\"cellSize\": 1.0", "\"cellSize\": 0.1", "6:17",
                   "field \"grid.cellSize\": must be at least 0.25"},
        BrokenCase{"matchTime", "\"matchTime\": 5", "\"matchTime\": 0", "14:16",
                   "field \"matchTime\": must be from 1 to 3600 seconds"},
        BrokenCase{"platformSize", "\"size\": { \"x\": 8.0, \"y\": 0.6, \"z\": 5.0 } },\n",
                   "\"size\": { \"x\": 8.0, \"y\": 0.0, \"z\": 5.0 } },\n", "36:61",
                   "field \"platforms[0].size\""},
        BrokenCase{"missingField", "  \"reward\": 100,\n", "", "1:1", "field \"reward\": missing"},
        BrokenCase{"unknownMember", "\"reward\": 100,\n", "\"reward\": 100,\n  \"bonus\": 3,\n", "16:12",
                   "field \"bonus\": not a field"},
        BrokenCase{"wrongType", "\"columns\": 4", "\"columns\": \"four\"", "4:16",
                   "field \"grid.columns\": expected an integer"},
        BrokenCase{"unknownDistribution", "\"Uniform\"", "\"Even\"", "19:21",
                   "expected one of Uniform, Random"},
        BrokenCase{"malformed", "\"reward\": 100,", "\"reward\": 100,,", "15:17", "malformed JSON"},
        // Values past what the game's numbers hold: each would overflow something later.
        BrokenCase{"hugeReward", "\"reward\": 100", "\"reward\": 2147483647", "15:13",
                   "field \"reward\": must be from 0 to 1000000"},
        BrokenCase{"hugeDifficulty", "\"level\": 0,", "\"level\": 2147483647,", "17:14",
                   "field \"difficulty.level\": must be from 0 to 100"},
        BrokenCase{"longMatch", "\"matchTime\": 5", "\"matchTime\": 3601", "14:16",
                   "field \"matchTime\": must be from 1 to 3600 seconds"},
        BrokenCase{"hugeCells", "\"cellSize\": 1.0", "\"cellSize\": 1e38", "6:17",
                   "field \"grid.cellSize\": must be at most 16"},
        BrokenCase{"farStart", "\"start\": { \"x\": 0.0, \"y\": 0.0, \"z\": -3.0 }",
                   "\"start\": { \"x\": 3e38, \"y\": 0.0, \"z\": -3.0 }", "22:14",
                   "field \"player.start\": every component must be from -10000 to 10000"},
        BrokenCase{"farPlatform", "\"center\": { \"x\": 0.0, \"y\": -0.3, \"z\": -4.5 }",
                   "\"center\": { \"x\": 0.0, \"y\": -0.3, \"z\": -10000.5 }", "36:17",
                   "field \"platforms[0].center\": every component must be from -10000 to 10000"},
        BrokenCase{"hugeTrigger", "\"size\": { \"x\": 40.0,", "\"size\": { \"x\": 40000.0,", "41:13",
                   "field \"fallTrigger.size\": every component must be at most 10000"},
        BrokenCase{"repeatedKey", "\"reward\": 100,", "\"reward\": 100, \"reward\": 5,", "15:18",
                   "duplicate key \"reward\" (first given at line 15, column 3)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, TheShippedLevelsRead)
{
    for (const char* name : {"level_0", "test_small"})
    {
        const auto file =
            std::filesystem::path(GB_SOURCE_DIR) / "content/levels" / (std::string(name) + ".json");
        engine::Result<LevelData> level = LevelLoader::LoadFile(file);
        // The streamed text is evaluated only on failure, so Error() is not called on a good
        // result. EXPECT also lets the second level be read when the first one fails.
        EXPECT_TRUE(level.IsOk()) << level.Error();
    }
}

// Platforms past the cap are refused at the list, before anything is built.
TEST(LevelFile, AtMost4096Platforms)
{
    const std::string platform = "{ \"center\": { \"x\": 0.0, \"y\": -0.3, \"z\": -4.5 }, \"size\": { \"x\": "
                                 "1.0, \"y\": 0.6, \"z\": 1.0 } },\n";
    std::string many;
    // The file already lists two platforms, so 4097 more make the 4099 in the message. Each copy
    // ends in a comma and goes in front of the existing ones, which keeps the JSON valid and the
    // list's own position at 35:16.
    for (int i = 0; i < 4097; ++i)
    {
        many += platform;
    }
    const std::string text = Edit(SmallLevel(), "\"platforms\": [\n", "\"platforms\": [\n" + many);
    engine::Result<LevelData> level = LevelLoader::Parse(text, "many.json");
    ASSERT_FALSE(level);
    EXPECT_NE(level.Error().find("many.json:35:16: field \"platforms\": holds 4099 platforms; at most 4096"),
              std::string::npos)
        << level.Error();
}

TEST(LevelFile, TheFirstLineIsTheFarRow)
{
    // The inner edit hits the first line, which has a comma after it; the outer one looks for a
    // line without a comma, which is the last.
    engine::Result<LevelData> level = LevelLoader::Parse(
        Edit(Edit(SmallLevel(), "\"####\",", "\"#...\","), "\"####\"\n", "\"...#\"\n"), "t.json");
    ASSERT_TRUE(level.IsOk()) << level.Error();
    // The mask holds the file's lines in reverse order: the last line, "...#", comes first and the
    // first line, "#...", comes last. Code that indexes the mask by row must count from the bottom
    // of the file.
    EXPECT_EQ(level.Value().CellMask(), "...#"
                                        "####"
                                        "####"
                                        "#...");
}

class LevelLoad : public gbtest::GameFixture
{
};

// A scene reference names a level by content name; one that climbs out of the content folder
// is refused before any file is opened.
TEST_F(LevelLoad, ALevelPathOutsideTheContentFolderIsRefused)
{
    BootGame();
    // Nothing is checked at registration; the refusal is expected on the load operation below.
    LevelBuilder::Register(World(), "../content/levels/test_small", 0);
    engine::LogCapture capture(World().GetLog());
    engine::AsyncOperation op = World().Scenes().LoadSceneAsync("../content/levels/test_small");
    ASSERT_TRUE(StepUntil([&] { return op.IsDone(); }, 10));
    ASSERT_TRUE(op.Failed());
    EXPECT_NE(op.Error().find(
                  "\"../content/levels/test_small\" is not a relative path inside the content directory"),
              std::string::npos)
        << op.Error();
}

// The largest level the reader accepts goes through the real loader, plays and unloads; every
// platform's collider comes out of the physics index again.
TEST_F(LevelLoad, FourThousandNinetySixPlatformsLoadPlayAndUnload)
{
    engine::testing::TempDirectory content;
    const std::filesystem::path source = std::filesystem::path(GB_SOURCE_DIR) / "content";
    for (const char* folder : {"data", "events", "flow", "levels"})
    {
        // Without the recursive option, files in nested folders would be left out of the copy.
        std::filesystem::copy(source / folder, content / folder, std::filesystem::copy_options::recursive);
    }
    // A field of overlapping slabs, many per query cell, spread within the coordinate range.
    std::string platforms;
    // Together with the two platforms already in the file, 4094 more reach the limit of 4096
    // exactly.
    for (int i = 0; i < 4094; ++i)
    {
        // The steps scatter the centres without repeating one: 181 and 167 share no factor, so a
        // pair would recur only after 30227 steps. For i = 5, x is 185 % 181 - 90 = -86 and z is
        // 265 % 167 - 83 = 15, written as -86.5 and 15.5.
        const int x = (i * 37) % 181 - 90;
        const int z = (i * 53) % 167 - 83;
        platforms += "{ \"center\": { \"x\": " + std::to_string(x) +
                     ".5, \"y\": -0.3, \"z\": " + std::to_string(z) +
                     ".5 }, \"size\": { \"x\": 3.0, \"y\": 0.6, \"z\": 3.0 } },\n";
    }
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the load reads it.
    std::ofstream(content / "levels/crowded.json")
        << Edit(SmallLevel(), "\"platforms\": [\n", "\"platforms\": [\n" + platforms);
    // Has to come before Load, because levels/crowded exists only in the temporary folder.
    SetContentDirectory(content.Path());

    // The measured time spans the load, the match and the unload together.
    const auto start = std::chrono::steady_clock::now();
    Load("levels/crowded");
    // A fatal check inside a helper leaves just the helper, so the test must stop itself here
    // before using a scene that failed to load.
    ASSERT_FALSE(HasFailure());
    std::vector<engine::BoxCollider*> boxes;
    Scene().FindComponents(boxes, true);
    // A lower bound, as other objects in the scene may carry box colliders too.
    EXPECT_GE(boxes.size(), 4096u);
    StartMatch();
    Step(30);
    engine::AsyncOperation unload = World().Scenes().UnloadSceneAsync(Scene().GetHandle());
    ASSERT_TRUE(StepUntil([&] { return unload.IsDone(); }, 10));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(World().Scenes().GetSceneByPath("levels/crowded"), nullptr);
    // A guard against the quadratic unload coming back, far above the release build's time.
    EXPECT_LT(seconds, 60.0);
}

TEST_F(LevelLoad, ABrokenLevelFailsTheLoadWithItsMessageAndBuildsNothing)
{
    // A content tree with the shipped data and flow and one broken level.
    engine::testing::TempDirectory content;
    const std::filesystem::path source = std::filesystem::path(GB_SOURCE_DIR) / "content";
    for (const char* folder : {"data", "events", "flow", "levels"})
    {
        std::filesystem::copy(source / folder, content / folder, std::filesystem::copy_options::recursive);
    }
    std::ofstream(content / "levels/broken.json")
        << Edit(SmallLevel(), "\"cellSize\": 1.0", "\"cellSize\": -1.0");

    GameSessionOptions options;
    options.contentDirectory = content.Path();
    options.notesDirectory = data.Path();
    options.battle = BattleOnly{"levels/broken", 0, false};
    // Declared after the content folder and before the log capture. Locals are destroyed in
    // reverse, so the capture goes first, then the session, and the files it reads from go last.
    GameSession session(options);
    // Has to exist before Boot, since the error it looks for is logged during that call.
    engine::LogCapture capture(session.GetWorld().GetLog());
    const engine::Status booted = session.Boot();
    EXPECT_FALSE(booted);
    // A negative size falls under the same minimum check as the 0.1 in the tinyCells case, with
    // the same position and text.
    EXPECT_NE(booted.Error().find("broken.json:6:17: field \"grid.cellSize\": must be at least 0.25"),
              std::string::npos)
        << booted.Error();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "grid.cellSize"));
    // The refused level must leave neither a scene nor a battle manager behind in the world.
    EXPECT_EQ(session.GetWorld().Scenes().GetSceneByPath("levels/broken"), nullptr);
    EXPECT_EQ(BattlegroundManager::Instance(session.GetWorld()), nullptr);
}

TEST_F(LevelLoad, LevelZeroBuildsAFullBattle)
{
    Load("levels/level_0", 0);
    // The 80 tiles split evenly, 40 to a side.
    EXPECT_EQ(Battleground().TotalGroundCount(), 80);
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 40);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 40);
    EXPECT_TRUE(Scene().FindSystem<engine::NavMesh>()->IsBuilt());
    const PlayedLevel* played = PlayedLevel::Find(World());
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->m_MatchTime, 60);
    EXPECT_EQ(played->m_Reward, 100);
    EXPECT_EQ(played->m_LevelPath, "levels/level_0");
    EXPECT_TRUE(Player().GetSceneObject().CompareTag(std::string_view("Player")));
    EXPECT_EQ(Player().GetSpeed(), 6.0f) << "the player's battle data";
    EXPECT_EQ(Opponent().GetSpeed(), 5.5f) << "the opponent's battle data";
    auto* rig = Player().GetSceneObject().GetComponentInChildren<engine::CharacterRig>();
    ASSERT_NE(rig, nullptr);
    const auto* skin = Player().GetComponent<CharacterSkin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->SkinId(), "Classic") << "nothing bought: the default skin";
    // Compares addresses, so the renderer must use the skin's own material object; an equal copy
    // would fail.
    EXPECT_EQ(rig->GetBody()->GetComponent<engine::MeshRenderer>()->GetSharedMaterial().get(), skin->BodyMaterial())
        << "the player wears its skin";
    auto* opponentRig = Opponent().GetSceneObject().GetComponentInChildren<engine::CharacterRig>();
    EXPECT_EQ(opponentRig->GetBody()->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(),
              MaterialLibrary::Of(World()).Find("OpponentBody"))
        << "the opponent keeps its side's body material";
}

} // namespace
