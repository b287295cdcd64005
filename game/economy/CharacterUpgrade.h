#pragma once

#include "game/data/BattleDataSO.h"
#include "game/economy/UpgradeableObject.h"

#include <cstdint>
#include <memory>

/// Upgrades the running speed (units per second), labelled with 2 decimals: writes the curve's value for the
/// announced level into `m_MoveSpeed` of the player's battle data, then shows it. Ownership: a component; the
/// battle data is a shared asset.
class CharacterUpgrade : public UpgradeableObject
{
public:
    std::shared_ptr<BattleDataSO>
        m_BattleDataSO; ///< the battle data written (the player character's; authored)

protected:
    /// Computes the stat for `currentLevel`, writes it, then sets the label.
    void OnUpgraded(std::int32_t currentLevel) override;
};
