#include "game/economy/CharacterUpgrade.h"

#include "game/economy/UpgradeRounding.h"

void CharacterUpgrade::OnUpgraded(std::int32_t currentLevel)
{
    float speed = 0.0f;
    if (!TryGetValue(currentLevel, m_BattleDataSO == nullptr, speed))
    {
        return;
    }
    m_BattleDataSO->SetMoveSpeed(speed);
    SetLabel(UpgradeRounding::FormatShortest(UpgradeRounding::RoundToTwoDecimals(speed)));
}
