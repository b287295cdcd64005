/*
 * Loads the shipped sequence and each level file it lists, then checks what the levels must keep
 * as a set: their number, the cannons, the rise from level to level and an even split of the
 * ground. SetUp fills m_Levels in playing order, which the comparison of neighbours relies on. A
 * level that is added or moved has to fit between its neighbours to pass.
 */
#include "engine/assets/AssetRegistry.h"
#include "engine/testing/Harness.h"
#include "game/data/DataAssetTypes.h"
#include "game/events/GameEventTypes.h"
#include "game/flow/FlowEvent.h"
#include "game/flow/SceneRef.h"
#include "game/flow/SequenceDataSO.h"
#include "game/level/LevelLoader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace GameFlow;

// The levels the game ships, in the order the sequence plays them.
class FlowShippedLevels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::AssetRegistry& registry = engine::AssetRegistry::Of(m_Harness.GetWorld());
        // The types are registered before the load, since the registry must know those the
        // sequence refers to.
        DataAssetTypes::Register(registry);
        GameEventTypes::Register(registry);
        registry.RegisterType<FlowEvent>();
        registry.RegisterType<SceneRef>();
        auto data = registry.Load<SequenceDataSO>("flow/Sequence");
        ASSERT_TRUE(data.IsOk()) << data.Error();
        m_Data = data.Value();
        for (const auto& entry : m_Data->m_Levels)
        {
            // A cast to a reference throws std::bad_cast if an entry is of another type.
            const auto& scene = dynamic_cast<const SceneRef&>(*entry);
            auto level = LevelLoader::LoadFile(registry.PathOf(scene.m_ScenePath));
            ASSERT_TRUE(level.IsOk()) << level.Error();
            m_Levels.push_back(level.Value());
        }
    }

    static int Tiles(const LevelData& level)
    {
        const std::string mask = level.CellMask();
        return static_cast<int>(std::count(mask.begin(), mask.end(), '#'));
    }

    engine::testing::Harness m_Harness;
    std::shared_ptr<SequenceDataSO> m_Data;
    std::vector<LevelData> m_Levels;
};

TEST_F(FlowShippedLevels, ASeasonOfThirtyLevelsWithSixCannonsAndAValidLoopLevel)
{
    EXPECT_GE(m_Levels.size(), 30u);
    EXPECT_GE(std::count_if(m_Levels.begin(), m_Levels.end(), [](const LevelData& l) { return l.HasCannon(); }), 6);
    EXPECT_TRUE(m_Data->Validate("flow/Sequence.json"));
    EXPECT_GT(m_Data->m_LoopLevelIndex, 0) << "the first level is not replayed in the loop";
}

// Fields differ in shape and size from level to level; what rises throughout is the time, the
// reward and the opponent.
TEST_F(FlowShippedLevels, TimeRewardAndOpponentRiseWithTheLevel)
{
    // Starts at 1 because each level is compared with the one before. Time and difficulty.level
    // may stay equal; reward and smartness must grow at every step.
    for (std::size_t i = 1; i < m_Levels.size(); ++i)
    {
        const LevelData& before = m_Levels[i - 1];
        const LevelData& level = m_Levels[i];
        EXPECT_GE(level.matchTime, before.matchTime) << level.name;
        EXPECT_GT(level.reward, before.reward) << level.name;
        EXPECT_GE(level.difficulty.level, before.difficulty.level) << level.name;
        EXPECT_GT(level.difficulty.smartness, before.difficulty.smartness) << level.name;
    }
}

TEST_F(FlowShippedLevels, BothSidesStartWithTheSameGround)
{
    for (const LevelData& level : m_Levels)
    {
        // Symmetry alone would allow a tile in the middle of a mask of odd length, paired with
        // itself; the even count rules that out.
        EXPECT_EQ(Tiles(level) % 2, 0) << level.name << ": the halves would differ by a tile";
        const std::string mask = level.CellMask();
        // Reversing pairs the first cell with the last, the second with the one before it, and so
        // on: "#..#" would pass, "##.." would not.
        const std::string mirrored(mask.rbegin(), mask.rend());
        EXPECT_EQ(mask, mirrored) << level.name << ": the far half mirrors the near half";
    }
}

} // namespace
