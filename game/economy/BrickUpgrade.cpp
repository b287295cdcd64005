/*
 * Turns the curve's value into one whole brick limit and gives that same number to the battle data
 * and the label.
 */
#include "game/economy/BrickUpgrade.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <string>

float BrickUpgrade::ValueAt(std::int32_t level) const
{
    const std::int32_t limit = engine::math::RoundToInt32(static_cast<double>(UpgradeableObject::ValueAt(level)));
    // With m_MaxValue 20, a rounded 23 becomes 20; zero or less means no cap.
    return static_cast<float>(m_MaxValue > 0 ? std::min(limit, m_MaxValue) : limit);
}

void BrickUpgrade::OnUpgraded(std::int32_t currentLevel)
{
    float value = 0.0f;
    if (!TryGetValue(currentLevel, m_BattleDataSO == nullptr, value))
    {
        return;
    }
    const auto limit = static_cast<std::int32_t>(ValueAt(currentLevel));
    m_BattleDataSO->SetMaxCarryInBack(limit);
    SetLabel(std::to_string(limit));
}
