#pragma once

#include "game/data/BattleDataSO.h"
#include "game/economy/UpgradeableObject.h"

#include <cstdint>
#include <memory>

/// Upgrades the brick carrying limit, rounded to a whole number and held to the bricks the back stack can
/// hold (m_MaxValue): writes that value for the announced level into `m_MaxCarryInBack` of the player's
/// battle data, then shows it. Ownership: a component; the battle data is a shared asset.
class BrickUpgrade : public UpgradeableObject
{
public:
    std::shared_ptr<BattleDataSO>
        m_BattleDataSO; ///< the battle data written (the player character's; authored)
    std::int32_t m_MaxValue = 0; ///< the most the limit can take effect as (the back stack's slots; 0: none)

    /// The limit at `level`: the curve's value rounded, at most m_MaxValue.
    float ValueAt(std::int32_t level) const override;

protected:
    /// Computes the stat for `currentLevel`, writes it, then sets the label.
    void OnUpgraded(std::int32_t currentLevel) override;
};
