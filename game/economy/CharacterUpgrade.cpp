/*
 * The battle data receives the curve's exact speed; the rounding to two decimals touches the label
 * and nothing else.
 */
#include "game/economy/CharacterUpgrade.h"

#include "engine/core/MathUtil.h"

void CharacterUpgrade::OnUpgraded(std::int32_t currentLevel)
{
    float speed = 0.0f;
    if (!TryGetValue(currentLevel, m_BattleDataSO == nullptr, speed))
    {
        return;
    }
    m_BattleDataSO->SetMoveSpeed(speed);
    SetLabel(engine::math::FormatShortest(engine::math::RoundHalfEvenDecimals(speed, 2)));
}
