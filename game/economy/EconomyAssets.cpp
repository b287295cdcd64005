/*
 * Fetches the economy's assets by name from the world's registry into one struct of shared
 * pointers. The struct is handed out only when each load and the skin catalog's own checks
 * succeed; otherwise the caller gets a single error and the partly filled struct is dropped.
 */
#include "game/economy/EconomyAssets.h"

#include "engine/assets/AssetRegistry.h"

namespace
{

constexpr const char* kSkinCatalog = "data/skins/Skins";

// Fills `out` only on success, so after a failure the pointer stays null.
template <typename T>
engine::Status Load(engine::AssetRegistry& registry, std::shared_ptr<T>& out, const char* name)
{
    auto loaded = registry.Load<T>(name);
    if (!loaded)
    {
        return engine::Status::Fail(loaded.Error());
    }
    out = loaded.Value();
    return engine::Status::Ok();
}

} // namespace

engine::Result<EconomyAssets> EconomyAssets::Load(engine::World& world)
{
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(world);
    EconomyAssets a;
    // The whole list is built before the loop runs, so a failed load does not stop the later ones;
    // the loop then reports the first failure in list order. The leading :: is needed because
    // plain Load would find this class's own static method.
    for (const engine::Status& s : {
             ::Load(registry, a.goldCollected, "data/channels/GoldCollected"),
             ::Load(registry, a.goldUsed, "data/channels/GoldUsed"),
             ::Load(registry, a.gameStart, "data/channels/GameStart"),
             ::Load(registry, a.gameWon, "data/channels/GameWon"),
             ::Load(registry, a.gameLost, "data/channels/GameLost"),
             ::Load(registry, a.mainMenuDisplayed, "data/channels/MainMenuDisplayed"),
             ::Load(registry, a.bombUpgrade, "data/channels/BombUpgrade"),
             ::Load(registry, a.brickUpgrade, "data/channels/BrickUpgrade"),
             ::Load(registry, a.speedUpgrade, "data/channels/SpeedUpgrade"),
             ::Load(registry, a.bombCurve, "data/progression/BombProgression"),
             ::Load(registry, a.brickCurve, "data/progression/BrickProgression"),
             ::Load(registry, a.speedCurve, "data/progression/SpeedProgression"),
             ::Load(registry, a.playerBattleData, "data/battle/PlayerBattleData"),
             ::Load(registry, a.skins, kSkinCatalog),
             ::Load(registry, a.skinEquipped, "data/channels/SkinEquipped"),
         })
    {
        if (!s)
        {
            return engine::Result<EconomyAssets>::Fail(s.Error());
        }
    }
    // Must follow the loop, since a.skins is null if its load failed.
    if (const engine::Status checked = a.skins->Validate(std::string(kSkinCatalog) + ".json"); !checked)
    {
        return engine::Result<EconomyAssets>::Fail(checked.Error());
    }
    return engine::Result<EconomyAssets>::Ok(std::move(a));
}
