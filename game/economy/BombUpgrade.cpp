/*
 * The battle data receives the curve's exact radius; only the label is rounded to two decimals and
 * given its " m".
 */
#include "game/economy/BombUpgrade.h"

#include "engine/core/MathUtil.h"

void BombUpgrade::OnUpgraded(std::int32_t currentLevel)
{
    float radius = 0.0f;
    if (!TryGetValue(currentLevel, m_BattleDataSO == nullptr, radius))
    {
        return;
    }
    m_BattleDataSO->SetDamageRadius(radius);
    SetLabel(engine::math::FormatShortest(engine::math::RoundHalfEvenDecimals(radius, 2)) + " m");
}
