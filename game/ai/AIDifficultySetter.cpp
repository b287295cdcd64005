#include "game/ai/AIDifficultySetter.h"

#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonDocument.h"
#include "game/ai/AIController.h"
#include "game/character/Character.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StatsProgressionSO.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{

// 3 × level must stay a 32-bit integer; below 1 every draw range is empty and each level is 1.
constexpr std::int32_t kHighestLevel = std::numeric_limits<std::int32_t>::max() / 3;

std::int32_t ClampLevel(std::int32_t level)
{
    return level > kHighestLevel ? kHighestLevel : (level < 0 ? 0 : level);
}

// A carrying limit from a curve value: the fraction dropped, out-of-range values held at the
// 32-bit ends (and a value that is not a number gives nothing to carry).
std::int32_t ToCount(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= 2147483647.0f)
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0f)
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

void AIDifficultySetter::Awake()
{
    const Character* character = GetComponent<Character>();
    BattleDataSO* data = character ? character->GetCharacterBattleDataSO().get() : nullptr;
    if (AiDifficultyLevel == 0)
    {
        if (data)
        {
            RestoreAuthoredBattleData(*data);
        }
        return;
    }
    SetAIAttributeLevels(AiDifficultyLevel, m_UpgradeLevelDistributionType);
    if (data)
    {
        WriteBattleData(*data);
    }
    if (AIController* controller = GetComponent<AIController>())
    {
        controller->SetAiSmartness(m_AiSmartness);
    }
}

void AIDifficultySetter::SetAIAttributeLevels(std::int32_t difficultyLevel, DistributionType distributionType)
{
    Levels levels{};
    switch (distributionType)
    {
    case DistributionType::Random:
        levels = RandomDistribution(difficultyLevel);
        break;
    case DistributionType::Uniform:
        levels = UniformDistribution(difficultyLevel);
        break;
    default:
        GetWorld().GetLog().Error("Unknown distribution type: " +
                                  std::to_string(static_cast<std::int32_t>(distributionType)));
        return;
    }
    speedLevel = levels[0];
    damageLevel = levels[1];
    stackLevel = levels[2];
}

AIDifficultySetter::Levels AIDifficultySetter::UniformDistribution(std::int32_t difficultyLevel) const
{
    const std::int32_t level = difficultyLevel < 1 ? 1 : difficultyLevel;
    return {level, level, level};
}

AIDifficultySetter::Levels AIDifficultySetter::RandomDistribution(std::int32_t difficultyLevel)
{
    // The speed level is drawn over the widest range, the radius level from what is left and
    // the capacity takes the rest, so the three add up to 3 × level.
    engine::Random& random = GetWorld().GetRandom();
    const std::int32_t total = 3 * ClampLevel(difficultyLevel);
    const std::int32_t first = random.Range(1, total - 1);
    const std::int32_t second = random.Range(1, total - first);
    const std::int32_t third = total - first - second;
    return {first < 1 ? 1 : first, second < 1 ? 1 : second, third < 1 ? 1 : third};
}

void AIDifficultySetter::WriteBattleData(BattleDataSO& data) const
{
    const auto missing = [this](const char* field)
    {
        GetWorld().GetLog().Error("AIDifficultySetter on \"" + GetSceneObject().GetName() + "\": " + field +
                                  " is not set; that stat keeps its value");
    };
    if (m_MoveSpeedProgressionSO)
    {
        data.SetMoveSpeed(m_MoveSpeedProgressionSO->GetUpgradeValue(speedLevel));
    }
    else
    {
        missing("m_MoveSpeedProgressionSO");
    }
    if (m_BombProgressionSO)
    {
        data.SetDamageRadius(m_BombProgressionSO->GetUpgradeValue(damageLevel));
    }
    else
    {
        missing("m_BombProgressionSO");
    }
    if (m_BrickStackProgressionSO)
    {
        data.SetMaxCarryInBack(ToCount(m_BrickStackProgressionSO->GetUpgradeValue(stackLevel)));
    }
    else
    {
        missing("m_BrickStackProgressionSO");
    }
}

void AIDifficultySetter::RestoreAuthoredBattleData(BattleDataSO& data) const
{
    // The registry shares one object per file for the whole run; the authored values are read
    // from the file again into a private copy rather than trusted from the shared asset.
    const std::string& name = data.GetAssetName();
    if (name.empty())
    {
        return; // made in code: there is no file, and its values are its maker's
    }
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(GetWorld());
    engine::Result<engine::JsonDocument> document = engine::JsonDocument::LoadFile(registry.PathOf(name));
    if (!document)
    {
        GetWorld().GetLog().Error("AIDifficultySetter: cannot restore the authored battle data: " +
                                  document.Error());
        return;
    }
    BattleDataSO authored;
    engine::AssetReader reader(document.Value(), registry);
    if (engine::Status read = reader.ReadAsset(authored); !read)
    {
        GetWorld().GetLog().Error("AIDifficultySetter: cannot restore the authored battle data: " +
                                  read.Error());
        return;
    }
    data.SetMoveSpeed(authored.MoveSpeed());
    data.SetDamageRadius(authored.DamageRadius());
    data.SetMaxCarryInBack(authored.MaxCarryInBack());
    data.SetMaxCarryInFront(authored.MaxCarryInFront());
}
