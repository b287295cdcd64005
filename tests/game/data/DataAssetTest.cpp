/*
 * Checks the game's data assets at three levels: the values computed by a progression, the
 * defaults of newly made objects, and the authored JSON files as the registry loads them. The
 * content tests share a fixture that registers the asset types and then loads by path without
 * extension, such as "data/items/Brick". They read the real content directory, so an edit to a
 * data file can make them fail.
 */
#include "engine/assets/AssetRegistry.h"
#include "engine/testing/Harness.h"
#include "game/data/AIDifficultySO.h"
#include "game/data/BattleDataSO.h"
#include "game/data/DataAssetTypes.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/data/PlayerDataSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/SnakeCoilPoseSettingsSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/data/TimerSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/data/WeaponSO.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

TEST(DataProgression, UpgradeValueCompoundsInFloat)
{
    StatsProgressionSO p;
    p.baseValue = 2.0f;
    p.growthMultiplier = 0.1f;
    EXPECT_EQ(p.GetUpgradeValue(1), 2.0f);
    EXPECT_EQ(p.GetUpgradeValue(2), 2.2f);
    EXPECT_EQ(p.GetUpgradeValue(3), 2.42f);
    EXPECT_FLOAT_EQ(p.GetUpgradeValue(0), 2.0f / 1.1f);
    // One less than the lowest level wraps round to the highest number, so both exponents are huge
    // and both results run to infinity, which compares equal. Without the wrap the lowest level
    // would give nearly 0.
    EXPECT_EQ(p.GetUpgradeValue(INT32_MIN), p.GetUpgradeValue(INT32_MAX))
        << "the level wraps, it does not overflow";
}

// These objects never pass through the registry, so the values are the classes' own; changing a
// default there means changing it here.
TEST(DataDefaults, NewAssetsHoldTheirConstructionDefaults)
{
    const SnakeCoilPoseSettingsSO coil;
    EXPECT_EQ(coil.numPoints, 20);
    EXPECT_EQ(coil.coilRadius, 1.0f);
    EXPECT_EQ(coil.coilHeight, 2.0f);
    EXPECT_EQ(coil.frequency, 2.0f);
    EXPECT_EQ(coil.amplitude, 0.5f);
    const AIDifficulty row;
    EXPECT_EQ(row.AIDifficultyLevel, 0);
    EXPECT_EQ(row.AISmartness, 0.3f);
    EXPECT_EQ(row.UpgradeLevelDistributionType, DistributionType::Uniform);
    const BattleDataSO battle;
    EXPECT_EQ(battle.MoveSpeed(), 0.0f);
    EXPECT_EQ(battle.MaxCarryInFront(), 0);
    EXPECT_EQ(PlayerDataSO().playerColor, engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(TimerSO().TimerForLevel.empty());
    EXPECT_TRUE(AIDifficultySO().AIDifficulties.empty());
}

class DataContent : public ::testing::Test
{
protected:
    // Runs before each test's body, since the registry has to know the types before it can load
    // any of them.
    void SetUp() override { DataAssetTypes::Register(m_Registry); }
    engine::testing::Harness m_Harness;
    // Refers to the registry of the harness's world, so the harness must stay declared above it.
    engine::AssetRegistry& m_Registry = engine::AssetRegistry::Of(m_Harness.GetWorld());
};

TEST_F(DataContent, EveryAuthoredAssetLoads)
{
    const fs::path root = m_Registry.GetContentDirectory().Value();
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        // The path relative to the content root, less its extension, is the asset's name:
        // data/items/Bomb.json becomes data/items/Bomb.
        const std::string name = fs::relative(entry.path(), root).replace_extension().string();
        auto asset = m_Registry.LoadAny(name);
        // EXPECT, not ASSERT, so one run lists every file that fails to load together with its
        // error.
        EXPECT_TRUE(asset) << asset.Error();
        ++count;
    }
    // Without this the test would pass on a data directory that holds no JSON at all.
    EXPECT_GT(count, 0);
}

// The type asked for is the check: listeners connect with a matching signature, so a channel
// authored with another payload would be no use to them.
TEST_F(DataContent, ChannelsHaveTheirPayloadTypes)
{
    for (const char* name : {"GameStart", "GameWon", "GameLost", "TimeOver", "GoldUsed", "MainMenuDisplayed"})
    {
        auto channel = m_Registry.Load<VoidEventChannelSO>(std::string("data/channels/") + name);
        EXPECT_TRUE(channel) << channel.Error();
    }
    for (const char* name : {"GoldCollected", "SpeedUpgrade", "BombUpgrade", "BrickUpgrade"})
    {
        auto channel = m_Registry.Load<IntEventChannelSO>(std::string("data/channels/") + name);
        EXPECT_TRUE(channel) << channel.Error();
    }
    auto progress = m_Registry.Load<SceneObjectEventChannelSO>("data/channels/BattleProgress");
    EXPECT_TRUE(progress) << progress.Error();
}

TEST_F(DataContent, AuthoredValuesReachTheAssets)
{
    auto brick = m_Registry.Load<InventoryItemDataSO>("data/items/Brick");
    auto bomb = m_Registry.Load<InventoryItemDataSO>("data/items/Bomb");
    ASSERT_TRUE(brick && bomb);
    EXPECT_EQ(brick.Value()->itemType, ItemType::BuildMaterial);
    EXPECT_EQ(bomb.Value()->itemType, ItemType::Weapon);

    auto player = m_Registry.Load<PlayerDataSO>("data/players/PlayerData");
    ASSERT_TRUE(player) << player.Error();
    EXPECT_EQ(player.Value()->BrickTemplate.GetName(), "PlayerBrick");
    // The asset holds a template's name, which is looked up in a world on demand; this world has
    // no such template, so the lookup gives null.
    EXPECT_EQ(player.Value()->BombTemplate.Find(m_Harness.GetWorld()), nullptr) << "not registered yet: none";

    auto mine = m_Registry.Load<BattleDataSO>("data/battle/PlayerBattleData");
    auto theirs = m_Registry.Load<BattleDataSO>("data/battle/OpponentBattleData");
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine.Value(), theirs.Value());
    mine.Value()->SetMaxCarryInFront(7);
    // Loading the same name again gives the same shared object, so the 7 written above comes back.
    // Anything that changes an asset at run time changes it for every holder.
    EXPECT_EQ(m_Registry.Load<BattleDataSO>("data/battle/PlayerBattleData").Value()->MaxCarryInFront(), 7)
        << "a run-time change is seen by the next reader";
    // Catches a setter that writes both limits; it relies on the authored back limit not being 7.
    EXPECT_NE(mine.Value()->MaxCarryInBack(), 7);

    auto weapon = m_Registry.Load<WeaponSO>("data/Weapon");
    ASSERT_TRUE(weapon) << weapon.Error();
    EXPECT_GT(weapon.Value()->FireRate, 0.0f);
}

} // namespace
