/*
 * Checks how a difficulty level is turned into an opponent's move speed, bomb radius, carry
 * capacity and smartness. The first fixture builds a bare opponent in an empty world; the setter
 * has already run when its construction scope closes, so tests read the levels and the battle data
 * right after the build, without stepping a frame. The second boots the whole game and loads two
 * levels in turn, to show the same numbers reaching a real scene. The battle data is the shared
 * state: the setter writes into it, and level 0 has to undo what an earlier level left there.
 */
#include "game/ai/AIDifficultySetter.h"

#include "AiFixture.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/testing/Harness.h"
#include "game/ai/AIController.h"
#include "game/character/Character.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/level/LevelLoader.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace
{

// A curve worth base × (1 + growth)^(level − 1): with 6.0 and 0.05, level 3 gives 6.0 × 1.05 ×
// 1.05 = 6.615, and level 0 gives 6.0 / 1.05.
std::shared_ptr<StatsProgressionSO> Curve(float base, float growth)
{
    auto curve = std::make_shared<StatsProgressionSO>();
    curve->baseValue = base;
    curve->growthMultiplier = growth;
    return curve;
}

// An opponent's object built the way a prefab factory would: the character with its battle
// data, the AI controller, and the setter, its fields set before creation.
class AIDifficulty : public ::testing::Test
{
protected:
    // Plain pointers to components the world owns, good for as long as the harness lives.
    struct Opponent
    {
        AIDifficultySetter* setter;
        AIController* controller;
    };

    // Without `data` the opponent gets fresh battle data, so repeated calls in one world don't
    // affect each other's stats.
    Opponent Make(std::int32_t level, DistributionType spread, std::shared_ptr<BattleDataSO> data = nullptr)
    {
        battle = data ? data : std::make_shared<BattleDataSO>();
        // Holds back the components' start-up until the function returns. The setter's fields are
        // assigned after AddComponent, so without the scope it would run on unset curves and
        // level.
        engine::ConstructionScope scope(World());
        engine::SceneObject& object = World().CreateObject("Opponent");
        object.AddComponent<Character>().m_CharacterBattleDataSO = battle;
        auto& controller = object.AddComponent<AIController>();
        // Differs from the setter's 0.75 below, so a test can tell whether the setter overwrote
        // the controller's value or left it alone.
        controller.SetAiSmartness(0.1f);
        auto& setter = object.AddComponent<AIDifficultySetter>();
        setter.AiDifficultyLevel = level;
        setter.m_AiSmartness = 0.75f;
        setter.m_UpgradeLevelDistributionType = spread;
        setter.m_MoveSpeedProgressionSO = Curve(6.0f, 0.05f);
        setter.m_BombProgressionSO = Curve(2.5f, 0.1f);
        setter.m_BrickStackProgressionSO = Curve(10.0f, 0.1f);
        return {&setter, &controller};
    }

    engine::World& World() { return harness.GetWorld(); }

    engine::testing::Harness harness;
    // The data of the latest Make; an earlier opponent's data is no longer reachable from here.
    std::shared_ptr<BattleDataSO> battle;
};

// One row of the table: a level and the three stats the curves in Make give for it.
struct UniformCase
{
    std::int32_t level;
    float speed;
    float radius;
    std::int32_t back;
};

class AIDifficultyUniform : public AIDifficulty, public ::testing::WithParamInterface<UniformCase>
{
};

TEST_P(AIDifficultyUniform, EveryStatTakesTheLevelAndItsCurveValue)
{
    const UniformCase& c = GetParam();
    const Opponent o = Make(c.level, DistributionType::Uniform);
    EXPECT_EQ(o.setter->SpeedLevel(), c.level);
    EXPECT_EQ(o.setter->DamageLevel(), c.level);
    EXPECT_EQ(o.setter->StackLevel(), c.level);
    EXPECT_NEAR(battle->MoveSpeed(), c.speed, 1e-4f);
    EXPECT_NEAR(battle->DamageRadius(), c.radius, 1e-4f);
    EXPECT_EQ(battle->MaxCarryInBack(), c.back) << "the fraction is dropped";
    EXPECT_FLOAT_EQ(o.controller->AISmartness(), 0.75f);
}

// Level 9 shows the growth compounding: 10 × 1.1^8 is about 21.4, stored as 21. Linear growth
// would give 18.
INSTANTIATE_TEST_SUITE_P(Table, AIDifficultyUniform,
                         ::testing::Values(UniformCase{1, 6.0f, 2.5f, 10}, UniformCase{2, 6.3f, 2.75f, 11},
                                           UniformCase{3, 6.615f, 3.025f, 12},
                                           UniformCase{9, 8.864733f, 5.358972f, 21}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(AIDifficulty, ARandomSpreadAddsUpToThreeTimesTheLevelOverEveryDraw)
{
    // Per level: how often each first (speed) level came up, over many draws of one seed.
    for (const std::int32_t level : {1, 2, 3, 5, 9})
    {
        // The three levels share this total and each takes at least 1, so the first can reach
        // total − 2 and the second total − first − 1. At level 2 the total is 6: a first of 4
        // leaves 1 and 1. At level 1 the spread can only be 1, 1, 1.
        const std::int32_t total = 3 * level;
        std::map<std::int32_t, int> firsts;
        for (int draw = 0; draw < 200; ++draw)
        {
            const Opponent o = Make(level, DistributionType::Random);
            const std::int32_t first = o.setter->SpeedLevel();
            const std::int32_t second = o.setter->DamageLevel();
            const std::int32_t third = o.setter->StackLevel();
            ASSERT_EQ(first + second + third, total) << "level " << level;
            ASSERT_GE(first, 1);
            ASSERT_LE(first, std::max(1, total - 2));
            ASSERT_GE(second, 1);
            ASSERT_LE(second, std::max(1, total - first - 1));
            ASSERT_GE(third, 1);
            ++firsts[first];
        }
        // With the bounds asserted above, this many distinct values means none was skipped: 4 at
        // level 2, 25 at level 9.
        EXPECT_EQ(static_cast<std::int32_t>(firsts.size()), std::max(1, total - 2))
            << "every speed level from 1 to 3 × " << level << " − 2 is drawn";
    }
}

TEST_F(AIDifficulty, ARandomSpreadRepeatsForTheSameSeed)
{
    // The world's generator with its default seed: the speed level first, from the widest range.
    std::vector<std::array<std::int32_t, 3>> drawn;
    // The three opponents draw from one generator in turn, so the expected rows depend on this
    // order; another draw before or between them would shift the later rows.
    for (const std::int32_t level : {2, 3, 9})
    {
        const Opponent o = Make(level, DistributionType::Random);
        drawn.push_back({o.setter->SpeedLevel(), o.setter->DamageLevel(), o.setter->StackLevel()});
    }
    const std::vector<std::array<std::int32_t, 3>> expected{{2, 2, 2}, {6, 2, 1}, {23, 2, 2}};
    EXPECT_EQ(drawn, expected);
}

TEST_F(AIDifficulty, AnUnknownSpreadIsLoggedAndKeepsTheLevelsButStillWritesTheData)
{
    engine::LogCapture capture(World().GetLog());
    const Opponent o = Make(4, static_cast<DistributionType>(7));
    // Exactly one entry, so a second message logged while the opponent is built fails the test
    // too.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(capture.Entries()[0].message, "Unknown distribution type: 7");
    EXPECT_EQ(o.setter->SpeedLevel(), 0);
    EXPECT_EQ(o.setter->StackLevel(), 0);
    EXPECT_NEAR(battle->MoveSpeed(), 6.0f / 1.05f, 1e-4f) << "level 0 of the curve";
    // 10 / 1.1 is about 9.09, cut to 9.
    EXPECT_EQ(battle->MaxCarryInBack(), 9);
    EXPECT_FLOAT_EQ(o.controller->AISmartness(), 0.75f);

    o.setter->SetAIAttributeLevels(2, DistributionType::Uniform);
    // Asks for level 5 so that a change would show: the levels must still be the 2 of the uniform
    // call before.
    o.setter->SetAIAttributeLevels(5, static_cast<DistributionType>(-1));
    EXPECT_EQ(o.setter->DamageLevel(), 2) << "the levels computed before stay";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Unknown distribution type: -1"));
}

TEST_F(AIDifficulty, ACapacityOfSevenPointNineIsSeven)
{
    const Opponent o = Make(3, DistributionType::Uniform);
    // With no growth the curve is 7.9 at any level, and rounding would give 8. Make has already
    // applied its own curve, so Awake is called again by hand to apply this one.
    o.setter->m_BrickStackProgressionSO = Curve(7.9f, 0.0f);
    o.setter->Awake();
    EXPECT_EQ(battle->MaxCarryInBack(), 7);
}

TEST_F(AIDifficulty, LevelZeroPutsBackTheAuthoredBattleDataAndLeavesTheSmartness)
{
    auto loaded = engine::AssetRegistry::Of(World()).Load<BattleDataSO>("data/battle/OpponentBattleData");
    ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
    std::shared_ptr<BattleDataSO> shared = loaded.Value();
    // What an earlier level's difficulty left in the asset shared for the run.
    shared->SetMoveSpeed(9.0f);
    shared->SetDamageRadius(7.0f);
    shared->SetMaxCarryInBack(30);
    shared->SetMaxCarryInFront(1);
    // The spread is Random on purpose: at level 0 it must not be used, which the speed level of 0
    // below confirms.
    const Opponent o = Make(0, DistributionType::Random, shared);
    EXPECT_FLOAT_EQ(shared->MoveSpeed(), 5.5f);
    EXPECT_FLOAT_EQ(shared->DamageRadius(), 2.5f);
    EXPECT_EQ(shared->MaxCarryInBack(), 10);
    EXPECT_EQ(shared->MaxCarryInFront(), 3);
    EXPECT_FLOAT_EQ(o.controller->AISmartness(), 0.1f) << "the controller keeps its own";
    EXPECT_EQ(o.setter->SpeedLevel(), 0) << "nothing spread";

    // Data made in code has no file: its values are its maker's.
    auto made = std::make_shared<BattleDataSO>();
    made->SetMoveSpeed(4.0f);
    // The curves would give about 5.71 at level 0, so a speed still at 4.0 shows they were not
    // applied.
    Make(0, DistributionType::Uniform, made);
    EXPECT_FLOAT_EQ(made->MoveSpeed(), 4.0f);
}

// The level file's difficulty reaches the opponent of the scene built from it, and a later
// level of difficulty 0 does not inherit what the earlier one wrote into the shared data.
class AIDifficultyLevels : public AiFixture
{
protected:
    void SetUp() override { BootGame(); }
    engine::Scene& LoadScene(const std::string& path)
    {
        engine::AsyncOperation op = World().Scenes().LoadSceneAsync(path);
        // EXPECT rather than ASSERT, because googletest's fatal assertions need a function
        // returning void.
        EXPECT_TRUE(StepUntil([&] { return op.IsDone(); }, 10));
        EXPECT_FALSE(op.Failed()) << op.Error();
        engine::Scene& scene = *World().Scenes().GetSceneByPath(path);
        World().Scenes().SetActiveScene(scene.GetHandle());
        Step(2);
        return scene;
    }
};

TEST_F(AIDifficultyLevels, EachLevelsDifficultyAppliesAndZeroRestoresTheAuthoredStats)
{
    // Reads the small level as plain data, so the hard variant differs from it in difficulty
    // alone.
    auto file = LevelLoader::LoadFile(engine::AssetRegistry::Of(World()).PathOf("levels/test_small"));
    ASSERT_TRUE(file.IsOk()) << file.Error();
    LevelData hard = file.Value();
    hard.difficulty.level = 3;
    hard.difficulty.smartness = 0.9f;
    hard.difficulty.distribution = DistributionType::Uniform;
    // The builder runs later, when the scene loads, so it captures its own copy of the level data.
    World().Scenes().RegisterBuilder("levels/test_hard", [hard](engine::Scene& scene)
                                     { return LevelBuilder::Build(scene, hard, "levels/test_hard", 0); });
    LevelBuilder::Register(World(), "levels/test_small", 0);
    engine::Scene& first = LoadScene("levels/test_hard");
    EXPECT_NEAR(Opponent().BattleData()->MoveSpeed(), 6.615f, 1e-4f);
    EXPECT_NEAR(Opponent().GetSpeed(), 6.615f, 1e-4f) << "the controller runs at the difficulty's speed";
    EXPECT_EQ(Opponent().BattleData()->MaxCarryInBack(), 12);
    EXPECT_FLOAT_EQ(Opponent().AISmartness(), 0.9f);

    // The hard level goes before the next one loads, so that Opponent() below finds the new
    // level's controller.
    engine::AsyncOperation unload = World().Scenes().UnloadSceneAsync(first.GetHandle());
    ASSERT_TRUE(StepUntil([&] { return unload.IsDone(); }, 10));
    LoadScene("levels/test_small");
    // The hard level left 6.615 in the shared data; 5.5 is the authored speed, back in place.
    EXPECT_FLOAT_EQ(Opponent().BattleData()->MoveSpeed(), 5.5f);
    EXPECT_FLOAT_EQ(Opponent().GetSpeed(), 5.5f);
    EXPECT_EQ(Opponent().BattleData()->MaxCarryInBack(), 10);
    EXPECT_FLOAT_EQ(Opponent().AISmartness(), 0.3f) << "the level's own smartness";
}

} // namespace
