/*
 * Checks that a faulty level sequence is refused with a message naming the file and the field,
 * first by SequenceDataSO::Validate alone, then by GameBoot::Setup. The first suite fills a
 * sequence in memory with valid values, spoils one field per case and compares the message. The
 * second boots on a temporary copy of the content whose flow/Sequence.json is overwritten, and
 * once with the shipped sequence as it is. The boot tests need GB_CONTENT_DIR to be set.
 */
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/flow/GameBoot.h"
#include "game/flow/SceneRef.h"
#include "game/flow/SequenceDataSO.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using namespace GameFlow;

// The path is stored unchecked, so the empty_path case can build a reference that Validate must
// refuse.
std::shared_ptr<SceneRef> Scene(const char* path)
{
    auto scene = std::make_shared<SceneRef>();
    scene->m_ScenePath = path;
    return scene;
}

// Two levels make 0 and 1 the valid loop indexes, so the 2 of loop_above is the first one outside.
// One event object fills all five event fields, which Validate accepts.
void MakeValid(SequenceDataSO& data)
{
    data.m_Levels = {Scene("levels/a"), Scene("levels/b")};
    data.m_LoopLevelIndex = 1;
    data.m_ContinueEvent = std::make_shared<LevelCompletedEvent>();
    data.m_BackEvent = data.m_ContinueEvent;
    data.m_WinEvent = data.m_ContinueEvent;
    data.m_LoseEvent = data.m_ContinueEvent;
    data.m_PauseEvent = data.m_ContinueEvent;
    data.m_MainMenuDisplayedEventSO = std::make_shared<VoidEventChannelSO>();
}

struct FaultCase
{
    const char* name;
    // Changes one field of a valid sequence, so the message can only come from that change.
    std::function<void(SequenceDataSO&)> spoil;
    // Compared as a whole, so the file name, the index in brackets and the wording all count.
    const char* message;
};

class FlowSequenceData : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(FlowSequenceData, AFaultyLevelListIsRefusedNamingTheField)
{
    SequenceDataSO data;
    MakeValid(data);
    // Proves the starting values valid; otherwise the refusal below might have another cause than
    // the spoiled field.
    ASSERT_TRUE(data.Validate("Sequence.json"));
    GetParam().spoil(data);
    const engine::Status status = data.Validate("Sequence.json");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.Error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowSequenceData,
    ::testing::Values(
        FaultCase{"no_levels", [](SequenceDataSO& d) { d.m_Levels.clear(); },
                  "Sequence.json: field \"m_Levels\": lists no level; the game needs at least one"},
        FaultCase{"null_level", [](SequenceDataSO& d) { d.m_Levels[1] = nullptr; },
                  "Sequence.json: field \"m_Levels[1]\": is null; every level must name its scene"},
        FaultCase{"empty_path", [](SequenceDataSO& d) { d.m_Levels[0] = Scene(""); },
                  "Sequence.json: field \"m_Levels[0]\": \"\" has an empty m_ScenePath"},
        FaultCase{"loop_above", [](SequenceDataSO& d) { d.m_LoopLevelIndex = 2; },
                  "Sequence.json: field \"m_LoopLevelIndex\": 2 is outside the level list (0 to 1)"},
        FaultCase{"loop_negative", [](SequenceDataSO& d) { d.m_LoopLevelIndex = -1; },
                  "Sequence.json: field \"m_LoopLevelIndex\": -1 is outside the level list (0 to 1)"},
        FaultCase{"negative_splash", [](SequenceDataSO& d) { d.m_SplashDelay = -1.0f; },
                  "Sequence.json: field \"m_SplashDelay\": must be 0 or more seconds"},
        FaultCase{"no_pause_event", [](SequenceDataSO& d) { d.m_PauseEvent = nullptr; },
                  "Sequence.json: field \"m_PauseEvent\": is null; the flow needs it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Boot on a copy of the shipped content with the sequence file replaced.
class FlowBootContent : public ::testing::Test
{
protected:
    // Call it once per test: the copy does not overwrite, so a second one would throw on the files
    // already there.
    engine::Status BootWith(const std::string& sequence)
    {
        const char* content = std::getenv("GB_CONTENT_DIR");
        EXPECT_NE(content, nullptr);
        std::filesystem::copy(content, m_Content.Path(), std::filesystem::copy_options::recursive);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before Setup reads it.
        std::ofstream(m_Content / "flow/Sequence.json") << sequence;
        GameBootOptions options;
        options.contentDirectory = m_Content.Path();
        options.dataDirectory = m_Content / "data-dir";
        return GameBoot::Setup(m_Harness.GetWorld(), options);
    }

    // Declared before the harness and so destroyed after it: the directory outlives the world
    // booted from it.
    engine::testing::TempDirectory m_Content{"gb-content"};
    engine::testing::Harness m_Harness;
};

TEST_F(FlowBootContent, TheShippedSequenceBoots)
{
    const char* content = std::getenv("GB_CONTENT_DIR");
    ASSERT_NE(content, nullptr);
    GameBootOptions options;
    // Only the data directory is set; contentDirectory keeps its default, and the variable above
    // is merely checked for being present.
    options.dataDirectory = m_Content.Path();
    const engine::Status status = GameBoot::Setup(m_Harness.GetWorld(), options);
    EXPECT_TRUE(status) << status.Error();
}

TEST_F(FlowBootContent, ALoopLevelOutsideTheListStopsTheBootNamingFileAndField)
{
    // With one level listed, 0 is the only valid loop index. The other fields are filled in so
    // that no missing field is reported before the index.
    const engine::Status status = BootWith(R"({
  "type": "SequenceDataSO",
  "m_PreloadedAssets": ["SaveManager"],
  "m_Levels": ["flow/levels/Level0"],
  "m_LoopLevelIndex": 3,
  "m_SplashDelay": 2.0,
  "m_ContinueEvent": "events/Continue",
  "m_BackEvent": "events/Back",
  "m_WinEvent": "events/LevelCompleted",
  "m_LoseEvent": "events/LevelLost",
  "m_PauseEvent": "events/Pause",
  "m_MainMenuDisplayedEventSO": "data/channels/MainMenuDisplayed"
})");
    ASSERT_FALSE(status);
    // Searched for instead of compared whole, so the text before the file name may vary.
    EXPECT_NE(status.Error().find("Sequence.json: field \"m_LoopLevelIndex\": 3 is outside"),
              std::string::npos)
        << status.Error();
    EXPECT_TRUE(m_Harness.GetWorld().Scenes().GetLoadedScenes().empty()) << "no boot scene is left behind";
}

TEST_F(FlowBootContent, AnIncompleteSequenceFileStopsTheBootNamingFileAndField)
{
    // The field m_Levels is missing here too, but the error names m_PreloadedAssets. Its position
    // 1:1 is the opening brace of the object, as a missing field has no place of its own.
    const engine::Status status = BootWith("{\n  \"type\": \"SequenceDataSO\",\n  \"m_Level\": []\n}\n");
    ASSERT_FALSE(status);
    EXPECT_NE(status.Error().find("Sequence.json:1:1: field \"m_PreloadedAssets\": missing"),
              std::string::npos)
        << status.Error();
}

} // namespace
