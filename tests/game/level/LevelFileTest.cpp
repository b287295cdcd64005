#include "MatchFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/MaterialLibrary.h"
#include "game/level/LevelLoader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SmallLevel()
{
    return ReadText(std::filesystem::path(GB_SOURCE_DIR) / "content/levels/test_small.json");
}

// Replaces the first occurrence of `from` in `text`.
std::string Edit(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct BrokenCase
{
    const char* name;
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
        BrokenCase{"malformed", "\"reward\": 100,", "\"reward\": 100,,", "15:17", "malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, TheShippedLevelsRead)
{
    for (const char* name : {"level_0", "test_small"})
    {
        const auto file =
            std::filesystem::path(GB_SOURCE_DIR) / "content/levels" / (std::string(name) + ".json");
        engine::Result<LevelData> level = LevelLoader::LoadFile(file);
        EXPECT_TRUE(level.IsOk()) << level.Error();
    }
}

TEST(LevelFile, TheFirstLineIsTheFarRow)
{
    engine::Result<LevelData> level = LevelLoader::Parse(
        Edit(Edit(SmallLevel(), "\"####\",", "\"#...\","), "\"####\"\n", "\"...#\"\n"), "t.json");
    ASSERT_TRUE(level.IsOk()) << level.Error();
    EXPECT_EQ(level.Value().CellMask(), "...#"
                                        "####"
                                        "####"
                                        "#...");
}

class LevelLoad : public MatchFixture
{
};

TEST_F(LevelLoad, ABrokenLevelFailsTheLoadWithItsMessageAndBuildsNothing)
{
    // A content tree with the shared data and one broken level.
    engine::testing::TempDirectory content;
    const std::filesystem::path source = std::filesystem::path(GB_SOURCE_DIR) / "content";
    std::filesystem::copy(source / "data", content / "data", std::filesystem::copy_options::recursive);
    std::filesystem::copy(source / "events", content / "events", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(content / "levels");
    std::ofstream(content / "levels/broken.json")
        << Edit(SmallLevel(), "\"cellSize\": 1.0", "\"cellSize\": -1.0");
    engine::AssetRegistry::Of(World()).SetContentDirectory(content.Path());

    LevelBuilder::Register(World(), "levels/broken", 0);
    engine::LogCapture capture(World().GetLog());
    engine::AsyncOperation op = World().Scenes().LoadSceneAsync("levels/broken");
    ASSERT_TRUE(harness.StepUntil([&] { return op.IsDone(); }, 10));
    EXPECT_TRUE(op.Failed());
    EXPECT_NE(op.Error().find("broken.json:6:17: field \"grid.cellSize\": must be at least 0.25"),
              std::string::npos)
        << op.Error();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "grid.cellSize"));
    EXPECT_EQ(World().Scenes().GetSceneByPath("levels/broken"), nullptr);
    EXPECT_EQ(BattlegroundManager::Instance(World()), nullptr);
}

TEST_F(LevelLoad, LevelZeroBuildsAFullBattle)
{
    Load("levels/level_0", 0);
    EXPECT_EQ(Battleground().TotalGroundCount(), 92);
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 46);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 46);
    EXPECT_TRUE(battle->FindSystem<engine::NavMesh>()->IsBuilt());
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
    EXPECT_EQ(rig->GetBody()->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(),
              MaterialLibrary::Of(World()).Find("PlayerBody"))
        << "the side's body material";
}

} // namespace
