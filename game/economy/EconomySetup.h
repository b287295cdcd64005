#pragma once

#include <string_view>

namespace engine
{
class Scene;
class SceneObject;
} // namespace engine

namespace GameFlow
{
class MainMenu;
} // namespace GameFlow

class PlayerInventory;
class UpgradeButtonUI;
struct EconomyAssets;

/// Puts the economy into the game's scenes, wired with the authored assets (call inside a
/// ConstructionScope, as every builder). The wallet (with the upgrade manager) belongs to the
/// boot scene's preloaded objects; the three upgrade cards go on the main menu's upgrade
/// panel, each an upgrade button with the stat it raises. Ownership: nothing; the objects
/// belong to their scenes.
class EconomySetup
{
public:
    /// The wallet and the upgrade manager on a new object "PlayerInventory" in `scene`.
    static PlayerInventory& AddWallet(engine::Scene& scene, const EconomyAssets& assets);
    /// The wallet and the upgrade manager on `root` (the "PlayerInventory" prefab's factory).
    static PlayerInventory& BuildWallet(engine::SceneObject& root, const EconomyAssets& assets);
    /// The blast radius, brick capacity and speed cards on `menu`'s upgrade panel (nothing
    /// when the menu has no panel).
    static void AddUpgradeCards(GameFlow::MainMenu& menu, const EconomyAssets& assets);

    static constexpr const char* kWalletPrefab =
        "PlayerInventory"; ///< the wallet's prefab (boot scene preload)
    static constexpr std::string_view kBombUpgradeName =
        "Blast Radius"; ///< name and storage key of the radius card
    static constexpr std::string_view kBrickUpgradeName =
        "Brick Capacity";                                          ///< name and storage key of the brick card
    static constexpr std::string_view kSpeedUpgradeName = "Speed"; ///< name and storage key of the speed card
};
