/*
 * Checks how the quality manager picks its level, passes it to the engine's QualitySettings
 * service and keeps it in the key-value store. Each test fills the store and adds the save manager
 * first, because the level is read when QualityManager is enabled. The results are then compared
 * in three places: the manager, the platform service and the stored key.
 */
#include "game/audio/QualityManager.h"

#include "engine/render/QualitySettings.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

namespace
{

using engine::LogCapture;
using engine::LogLevel;
using engine::testing::Harness;
using GameFlow::QualityManager;
using GameFlow::SaveManager;

class QualityFixture : public ::testing::Test
{
protected:
    void AddSaveManager() { m_Harness.GetScene().CreateObject("SaveManager").AddComponent<SaveManager>(); }
    QualityManager& AddQualityManager()
    {
        return m_Harness.GetScene().CreateObject("QualityManager").AddComponent<QualityManager>();
    }
    engine::KeyValueStore& Store() { return engine::StoreService::Of(m_Harness.GetWorld()).Store(); }
    int Platform() { return m_Harness.GetWorld().FindService<engine::QualitySettings>()->GetQualityLevel(); }

    Harness m_Harness;
};

TEST_F(QualityFixture, WithNothingStoredLevelTwoIsAppliedAndSavedOnDisable)
{
    AddSaveManager();
    QualityManager& quality = AddQualityManager();
    EXPECT_EQ(quality.QualityLevel(), 2);
    EXPECT_EQ(Platform(), 2);
    EXPECT_FALSE(Store().HasKey(SaveManager::kQualityLevel)) << "enabling only reads";
    quality.SetEnabled(false);
    // The fallback of -1 is no valid level, so a missing key cannot pass for a saved 2.
    EXPECT_EQ(Store().GetInt(SaveManager::kQualityLevel, -1), 2);
}

TEST_F(QualityFixture, AChangeIsSavedAndAppliedAtOnce)
{
    AddSaveManager();
    QualityManager& quality = AddQualityManager();
    quality.SetQualityLevel(4);
    EXPECT_EQ(Platform(), 4);
    EXPECT_EQ(Store().GetInt(SaveManager::kQualityLevel, -1), 4);
}

struct StoredLevelCase
{
    const char* name;
    int stored;
    int applied;
    bool warned;
};

class QualityStoredLevel : public QualityFixture, public ::testing::WithParamInterface<StoredLevelCase>
{
};

TEST_P(QualityStoredLevel, AStoredLevelIsClampedToTheLevelsThatExist)
{
    const StoredLevelCase& c = GetParam();
    AddSaveManager();
    ASSERT_TRUE(Store().SetInt(SaveManager::kQualityLevel, c.stored));
    // Capturing has to begin before the manager is added, since the warning is raised while it
    // reads the stored level.
    LogCapture capture(m_Harness.GetWorld().GetLog());
    QualityManager& quality = AddQualityManager();
    EXPECT_EQ(quality.QualityLevel(), c.applied);
    EXPECT_EQ(Platform(), c.applied);
    EXPECT_EQ(capture.Contains(LogLevel::Warning, "is not one of the"), c.warned);
}

// Both ends of the range, 0 and LevelCount() - 1, must pass without a warning. Outside it, 99
// becomes LevelCount() - 1 and -3 becomes 0, each with one.
INSTANTIATE_TEST_SUITE_P(
    Quality, QualityStoredLevel,
    ::testing::Values(StoredLevelCase{"lowest", 0, 0, false}, StoredLevelCase{"valid", 3, 3, false},
                      StoredLevelCase{"highest", QualityManager::LevelCount() - 1,
                                      QualityManager::LevelCount() - 1, false},
                      StoredLevelCase{"above", 99, QualityManager::LevelCount() - 1, true},
                      StoredLevelCase{"negative", -3, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QualityFixture, WithoutASaveManagerTheDefaultIsUsedAndNeverSaved)
{
    // The stored 0 differs from the default 2, so it shows both that the store was not read and,
    // at the end, that it was not written.
    ASSERT_TRUE(Store().SetInt(SaveManager::kQualityLevel, 0));
    LogCapture capture(m_Harness.GetWorld().GetLog());
    QualityManager& quality = AddQualityManager();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no save manager"));
    EXPECT_EQ(quality.QualityLevel(), 2);

    // A save manager that arrives after enabling does not bring saving back: neither the change to
    // 4 nor the disabling touches the stored 0.
    AddSaveManager();
    quality.SetQualityLevel(4);
    quality.SetEnabled(false);
    EXPECT_EQ(Store().GetInt(SaveManager::kQualityLevel, -1), 0);
}

} // namespace
