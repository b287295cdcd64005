/*
 * Checks that a level raised on an upgrade component's channel ends up as a number in the battle
 * data and as text on a label. The fixture builds one component in the harness's scene, wires it
 * to a fresh channel, data object and label, and hands these back as a rig. Tests raise levels on
 * the rig's channel, then read its data and label. The wiring must be complete before the
 * construction scope closes, and raises come after that. A table of cases covers values and
 * rounding, while two single tests cover a disabled component and missing battle data.
 */
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/CaseName.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/BombUpgrade.h"
#include "game/economy/BrickUpgrade.h"
#include "game/economy/CharacterUpgrade.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::testing::Harness;

enum class Stat
{
    Radius,
    Bricks,
    Speed
};

struct StatCase
{
    std::string name;
    Stat stat;
    // Must not be null: the test reads the first character to choose between loading this asset
    // and building a curve.
    const char* curve; ///< an authored curve, or empty for `base`/`growth`
    // The value at a level is base * (1 + growth)^(level - 1): base 2.0 and growth 0.1 at level 3
    // give 2.0 * 1.1 * 1.1 = 2.42. Both numbers are ignored when a curve path is given.
    float base;
    float growth;
    // Counts from 1, where no growth applies yet: base 6.25 with growth 0.5 still gives 6.25.
    std::int32_t level;
    float expectedValue; ///< the value written into the battle data
    // Compared exactly, unit included. Trailing zeros are dropped, so a radius of 2.5 reads "2.5
    // m"; bricks and speed carry no unit.
    const char* expectedLabel;
};

void PrintTo(const StatCase& c, std::ostream* os)
{
    *os << c.name;
}

/// One upgrade component of each kind over its own battle data, as the menu holds them.
class UpgradeFixture : public ::testing::Test
{
protected:
    // The upgrade and label belong to the scene, so these raw pointers are good only while the
    // fixture's harness lives. The channel and data are shared with the component, which lets a
    // test raise and read without going through it.
    struct Rig
    {
        UpgradeableObject* upgrade = nullptr;
        engine::TextLabel* label = nullptr;
        std::shared_ptr<IntEventChannelSO> channel = std::make_shared<IntEventChannelSO>();
        std::shared_ptr<BattleDataSO> data = std::make_shared<BattleDataSO>();
    };

    template <typename T>
    Rig Make(std::shared_ptr<StatsProgressionSO> curve)
    {
        Rig rig;
        engine::SceneObject& o = m_Harness.GetScene().CreateObject("upgrade");
        rig.label = &o.AddComponent<engine::TextLabel>();
        // Delays the component's wake-up until this function returns, when its channel, curve,
        // data and label are set. Keep the assignments below inside this scope, or the component
        // could wake half wired.
        engine::ConstructionScope scope(m_Harness.GetWorld());
        T& upgrade = o.AddComponent<T>();
        upgrade.UpgradeEventSO = rig.channel;
        upgrade.m_StatsProgressionSO = std::move(curve);
        upgrade.m_BattleDataSO = rig.data;
        upgrade.m_ValueText = rig.label;
        rig.upgrade = &upgrade;
        return rig;
    }
    Rig Make(Stat stat, std::shared_ptr<StatsProgressionSO> curve)
    {
        // Speed leaves the switch and uses the last return, so there is a result on every path.
        switch (stat)
        {
        case Stat::Radius:
            return Make<BombUpgrade>(std::move(curve));
        case Stat::Bricks:
            return Make<BrickUpgrade>(std::move(curve));
        case Stat::Speed:
            break;
        }
        return Make<CharacterUpgrade>(std::move(curve));
    }
    static float Read(Stat stat, const BattleDataSO& data)
    {
        switch (stat)
        {
        case Stat::Radius:
            return data.DamageRadius();
        case Stat::Bricks:
            // The brick limit is converted to float so that one expectedValue column serves all
            // three stats.
            return static_cast<float>(data.MaxCarryInBack());
        case Stat::Speed:
            break;
        }
        return data.MoveSpeed();
    }

    Harness m_Harness;
};

// Takes its parameter through WithParamInterface because the base is already a test fixture; the
// plain TEST_F cases below share that base without needing a parameter.
class UpgradeStatPerLevel : public UpgradeFixture, public ::testing::WithParamInterface<StatCase>
{
};

TEST_P(UpgradeStatPerLevel, TheLevelOnTheChannelBecomesTheStatAndItsLabel)
{
    const StatCase& c = GetParam();
    std::shared_ptr<StatsProgressionSO> curve;
    if (*c.curve)
    {
        auto loaded = engine::AssetRegistry::Of(m_Harness.GetWorld()).Load<StatsProgressionSO>(c.curve);
        // Stops the test here on a failed load, since Value() is read on the next line.
        ASSERT_TRUE(loaded) << loaded.Error();
        curve = loaded.Value();
    }
    else
    {
        curve = std::make_shared<StatsProgressionSO>();
        curve->baseValue = c.base;
        curve->growthMultiplier = c.growth;
    }
    Rig rig = Make(c.stat, curve);
    rig.channel->RaiseEvent(c.level);
    // Allows a few units in the last place, so a product such as 2.0f * 1.1f * 1.1f need not match
    // the component's own arithmetic bit for bit.
    EXPECT_FLOAT_EQ(Read(c.stat, *rig.data), c.expectedValue);
    EXPECT_EQ(rig.label->GetText(), c.expectedLabel);
}

// Expected values: the curve evaluated in single precision, written unrounded (radius, speed)
// or rounded to the even whole number (bricks); labels rounded to 2 decimals, ties to even.
INSTANTIATE_TEST_SUITE_P(
    Economy, UpgradeStatPerLevel,
    ::testing::Values(StatCase{"radius_level_3_of_2_and_10_percent", Stat::Radius, "", 2.0f, 0.1f, 3,
                               2.0f * 1.1f * 1.1f, "2.42 m"},
                      StatCase{"radius_2_125_ties_down", Stat::Radius, "", 2.125f, 0.0f, 1, 2.125f, "2.12 m"},
                      StatCase{"radius_2_375_ties_up", Stat::Radius, "", 2.375f, 0.0f, 1, 2.375f, "2.38 m"},
                      StatCase{"bricks_2_5_ties_to_2", Stat::Bricks, "", 2.5f, 0.0f, 1, 2.0f, "2"},
                      StatCase{"bricks_3_5_ties_to_4", Stat::Bricks, "", 3.5f, 0.0f, 1, 4.0f, "4"},
                      StatCase{"level_1_writes_the_base", Stat::Speed, "", 6.25f, 0.5f, 1, 6.25f, "6.25"},
                      StatCase{"bomb_curve_level_1", Stat::Radius, "data/progression/BombProgression", 0, 0,
                               1, 2.5f, "2.5 m"},
                      StatCase{"bomb_curve_level_2", Stat::Radius, "data/progression/BombProgression", 0, 0,
                               2, 2.75f, "2.75 m"},
                      StatCase{"bomb_curve_level_3", Stat::Radius, "data/progression/BombProgression", 0, 0,
                               3, 3.0250001f, "3.03 m"},
                      StatCase{"bomb_curve_level_5", Stat::Radius, "data/progression/BombProgression", 0, 0,
                               5, 3.6602502f, "3.66 m"},
                      StatCase{"brick_curve_level_1", Stat::Bricks, "data/progression/BrickProgression", 0, 0,
                               1, 10.0f, "10"},
                      StatCase{"brick_curve_level_2", Stat::Bricks, "data/progression/BrickProgression", 0, 0,
                               2, 11.0f, "11"},
                      StatCase{"brick_curve_level_5", Stat::Bricks, "data/progression/BrickProgression", 0, 0,
                               5, 15.0f, "15"},
                      StatCase{"brick_curve_level_10", Stat::Bricks, "data/progression/BrickProgression", 0,
                               0, 10, 24.0f, "24"},
                      StatCase{"speed_curve_level_1", Stat::Speed, "data/progression/SpeedProgression", 0, 0,
                               1, 6.0f, "6"},
                      StatCase{"speed_curve_level_2", Stat::Speed, "data/progression/SpeedProgression", 0, 0,
                               2, 6.2999997f, "6.3"},
                      StatCase{"speed_curve_level_4", Stat::Speed, "data/progression/SpeedProgression", 0, 0,
                               4, 6.9457493f, "6.95"},
                      StatCase{"speed_curve_level_10", Stat::Speed, "data/progression/SpeedProgression", 0, 0,
                               10, 9.3079653f, "9.31"}),
    engine::testing::CaseName{});

// With base 2 and growth 1 the radius doubles per level: level 2 gives 4 and level 3 gives 8, so
// an ignored raise is easy to tell from a handled one.
TEST_F(UpgradeFixture, ADisabledUpgradeIgnoresTheChannelUntilEnabledAgain)
{
    auto curve = std::make_shared<StatsProgressionSO>();
    curve->baseValue = 2.0f;
    curve->growthMultiplier = 1.0f;
    Rig rig = Make<BombUpgrade>(curve);
    rig.channel->RaiseEvent(2);
    ASSERT_EQ(rig.data->DamageRadius(), 4.0f);

    rig.upgrade->SetEnabled(false);
    rig.channel->RaiseEvent(3);
    EXPECT_EQ(rig.data->DamageRadius(), 4.0f) << "the battle data keeps the last value written";
    EXPECT_EQ(rig.label->GetText(), "4 m");

    rig.upgrade->SetEnabled(true);
    // The level is raised afresh after enabling, so this proves the component listens again, not
    // that it catches up on what it missed.
    rig.channel->RaiseEvent(3);
    EXPECT_EQ(rig.data->DamageRadius(), 8.0f);
}

TEST_F(UpgradeFixture, AnUpgradeWithoutBattleDataLogsWhatIsMissingAndWritesNothing)
{
    auto curve = std::make_shared<StatsProgressionSO>();
    curve->baseValue = 5.0f;
    Rig rig = Make<BrickUpgrade>(curve);
    // Cleared only after Make has returned, so the component is already awake and listening and
    // the gap shows up on the next raise. The cast is valid because this rig was made as a
    // BrickUpgrade.
    static_cast<BrickUpgrade*>(rig.upgrade)->m_BattleDataSO.reset();
    // Must exist before the raise, or the error would be logged before anything captures it.
    engine::LogCapture capture(m_Harness.GetWorld().GetLog());
    rig.channel->RaiseEvent(2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "BrickUpgrade on \"upgrade\": no m_BattleDataSO"));
    // The label is left alone too, so the player is not shown a value that was never stored.
    EXPECT_EQ(rig.label->GetText(), "");
}

} // namespace
