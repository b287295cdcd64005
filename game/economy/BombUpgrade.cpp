#include "game/economy/BombUpgrade.h"

#include "game/economy/UpgradeRounding.h"

void BombUpgrade::OnUpgraded(std::int32_t currentLevel)
{
    float radius = 0.0f;
    if (!TryGetValue(currentLevel, m_BattleDataSO == nullptr, radius))
    {
        return;
    }
    m_BattleDataSO->SetDamageRadius(radius);
    SetLabel(UpgradeRounding::FormatShortest(UpgradeRounding::RoundToTwoDecimals(radius)) + " m");
}
