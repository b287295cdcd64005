#include "game/economy/BrickUpgrade.h"

#include "engine/core/MathUtil.h"

#include <string>

void BrickUpgrade::OnUpgraded(std::int32_t currentLevel)
{
    float value = 0.0f;
    if (!TryGetValue(currentLevel, m_BattleDataSO == nullptr, value))
    {
        return;
    }
    const std::int32_t limit = engine::math::RoundToInt32(static_cast<double>(value));
    m_BattleDataSO->SetMaxCarryInBack(limit);
    SetLabel(std::to_string(limit));
}
