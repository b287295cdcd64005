#pragma once

#include "engine/scene/Component.h"
#include "game/data/DistributionType.h"

#include <array>
#include <cstdint>
#include <memory>

class AIDifficultySO;
class BattleDataSO;
class StatsProgressionSO;

/// Turns one difficulty number into the opponent's strength before the match: on creation it
/// spreads the level over three stat levels (running speed, blast radius, brick capacity),
/// converts each through its growth curve and writes the values into the opponent character's
/// battle data, and hands the AI controller on the same object its smartness. Difficulty 0
/// switches the spread off: the battle data is put back to the values authored in its file
/// (the asset is shared for the whole run, so a previous level's difficulty would otherwise
/// linger) and the controller keeps the smartness it was given. Runs before any Start, so the
/// controller reads the difficulty's speed. Ownership: a component of the opponent's
/// character; the data assets are shared.
class AIDifficultySetter : public engine::Component
{
public:
    std::shared_ptr<::AIDifficultySO> AIDifficultySO; ///< the difficulty table, held for the designer
    std::int32_t AiDifficultyLevel = 1;               ///< the difficulty level; 0 switches the setter off
    float m_AiSmartness = 0.3f;                       ///< smartness handed to the AI controller
    DistributionType m_UpgradeLevelDistributionType = DistributionType::Uniform; ///< how the level is spread
    std::shared_ptr<StatsProgressionSO> m_MoveSpeedProgressionSO;  ///< growth curve of the running speed
    std::shared_ptr<StatsProgressionSO> m_BombProgressionSO;       ///< growth curve of the blast radius
    std::shared_ptr<StatsProgressionSO> m_BrickStackProgressionSO; ///< growth curve of the brick capacity

    /// Computes the three stat levels of `difficultyLevel` spread by `distributionType` and stores
    /// them; an unknown type logs "Unknown distribution type: {0}" and keeps the stored levels.
    void SetAIAttributeLevels(std::int32_t difficultyLevel, DistributionType distributionType);

    /// Running-speed level last computed (0 before any).
    std::int32_t SpeedLevel() const { return speedLevel; }
    /// Blast-radius level last computed.
    std::int32_t DamageLevel() const { return damageLevel; }
    /// Brick-capacity level last computed.
    std::int32_t StackLevel() const { return stackLevel; }

    /// Applies the difficulty (see the class comment).
    void Awake() override;

private:
    using Levels = std::array<std::int32_t, 3>;

    Levels UniformDistribution(std::int32_t difficultyLevel) const;
    Levels RandomDistribution(std::int32_t difficultyLevel);
    void WriteBattleData(BattleDataSO& data) const;
    void RestoreAuthoredBattleData(BattleDataSO& data) const;

    std::int32_t speedLevel = 0;
    std::int32_t damageLevel = 0;
    std::int32_t stackLevel = 0;
};
