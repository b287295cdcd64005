#pragma once

#include "engine/core/Result.h"
#include "game/data/BattleDataSO.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/SkinCatalogSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <memory>

namespace engine
{
class World;
} // namespace engine

/// The authored assets the wallet, the upgrade buttons and the stats are wired with, loaded
/// by name from the content directory. Ownership: shares the assets with the world's registry.
struct EconomyAssets
{
    std::shared_ptr<IntEventChannelSO> goldCollected;      ///< "data/channels/GoldCollected"
    std::shared_ptr<VoidEventChannelSO> goldUsed;          ///< "data/channels/GoldUsed"
    std::shared_ptr<VoidEventChannelSO> gameStart;         ///< "data/channels/GameStart"
    std::shared_ptr<VoidEventChannelSO> gameWon;           ///< "data/channels/GameWon"
    std::shared_ptr<VoidEventChannelSO> gameLost;          ///< "data/channels/GameLost"
    std::shared_ptr<VoidEventChannelSO> mainMenuDisplayed; ///< "data/channels/MainMenuDisplayed"
    std::shared_ptr<IntEventChannelSO> bombUpgrade;        ///< "data/channels/BombUpgrade"
    std::shared_ptr<IntEventChannelSO> brickUpgrade;       ///< "data/channels/BrickUpgrade"
    std::shared_ptr<IntEventChannelSO> speedUpgrade;       ///< "data/channels/SpeedUpgrade"
    std::shared_ptr<StatsProgressionSO> bombCurve;         ///< "data/progression/BombProgression"
    std::shared_ptr<StatsProgressionSO> brickCurve;        ///< "data/progression/BrickProgression"
    std::shared_ptr<StatsProgressionSO> speedCurve;        ///< "data/progression/SpeedProgression"
    std::shared_ptr<BattleDataSO> playerBattleData;        ///< "data/battle/PlayerBattleData"
    std::shared_ptr<SkinCatalogSO> skins;                  ///< "data/skins/Skins" (checked)
    std::shared_ptr<VoidEventChannelSO> skinEquipped;      ///< "data/channels/SkinEquipped"

    /// Loads every asset; the first that fails names its file, line and field (the skin
    /// catalog's own checks included).
    static engine::Result<EconomyAssets> Load(engine::World& world);
};
