/*
 * Builds the economy's objects and wires them to the loaded assets. One half puts the wallet, the
 * skin shop and the upgrade manager on a single object; the other builds three cards that differ
 * in name, channel, curve and stat type. Components meet through shared channel assets rather than
 * direct calls, so handing the same pointer to both sides is what connects them.
 */
#include "game/economy/EconomySetup.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/BombUpgrade.h"
#include "game/economy/BrickUpgrade.h"
#include "game/economy/CharacterUpgrade.h"
#include "game/economy/EconomyAssets.h"
#include "game/economy/PlayerInventory.h"
#include "game/economy/SkinShop.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeButtonUI.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UiKit.h"

#include <string>
#include <type_traits>

namespace
{

using engine::SceneObject;
using GameFlow::UiKit;
using P = GameFlow::UiPalette;

// Builds one card. Stat is the upgrade component, which must offer m_ValueText, UpgradeEventSO,
// m_StatsProgressionSO and m_BattleDataSO, or the template does not compile.
template <typename Stat>
void AddCard(SceneObject& panel, std::string_view name, const std::shared_ptr<IntEventChannelSO>& channel,
             const std::shared_ptr<StatsProgressionSO>& curve, const EconomyAssets& assets)
{
    SceneObject& card = UiKit::At(panel, std::string(name), {0.5f, 0.5f}, {0, 0}, {300, 360});
    UiKit::AddImage(card, "Panel", P::kWhite);
    auto& button = card.AddComponent<engine::Button>();
    card.AddComponent<UpgradeButton>();

    engine::TextLabel& level = UiKit::Text(card, "Level", {0.5f, 1.0f}, {0, -50}, {290, 70}, "", 28, P::kInk);
    engine::TextLabel& value =
        UiKit::Text(card, "Value", {0.5f, 0.5f}, {0, 20}, {280, 110}, "", 64, P::kBlue);
    SceneObject& price = UiKit::At(card, "Price", {0.5f, 0.0f}, {0, 60}, {220, 80});
    // The pill lies over the card, so it lets pointers through to the card's button.
    UiKit::AddImage(price, "Pill", P::kGold).SetRaycastTarget(false);
    engine::TextLabel& cost = UiKit::AddLabel(price, "", 48, P::kWhite);
    // Shown while the next level is too dear; it lets pointers through so a press still
    // reaches the card (and shows the overlay again).
    SceneObject& overlay = UiKit::Fill(card, "TooDear");
    UiKit::AddImage(overlay, "Panel", P::kDim).SetRaycastTarget(false);
    overlay.SetActive(false);

    auto& upgrade = card.AddComponent<UpgradeButtonUI>();
    upgrade.m_UpgradeButton = &button;
    upgrade.m_BlackImageGO = &overlay;
    upgrade.m_UpgradeNameText = std::string(name);
    upgrade.m_LevelTextMesh = &level;
    upgrade.m_UpgradeCostTextMesh = &cost;
    upgrade.m_MainMenuDisplayedEventSO = assets.mainMenuDisplayed;
    // The same channel goes to the stat below; with two different ones a level announced by one
    // would not reach the other.
    upgrade.m_UpgradeEventSO = channel;
    // The wallet raises this channel after spending, so a purchase made elsewhere reaches this
    // card too.
    upgrade.m_GoldUsedEventSO = assets.goldUsed;

    auto& stat = card.AddComponent<Stat>();
    stat.m_ValueText = &value;
    stat.UpgradeEventSO = channel;
    stat.m_StatsProgressionSO = curve;
    stat.m_BattleDataSO = assets.playerBattleData;
    // Only BrickUpgrade has m_MaxValue; a plain `if` would not compile for the other stats.
    if constexpr (std::is_same_v<Stat, BrickUpgrade>)
    {
        stat.m_MaxValue = BattleDataSO::kBackStackSlots; // a higher limit fills no more slots
    }
}

} // namespace

PlayerInventory& EconomySetup::AddWallet(engine::Scene& scene, const EconomyAssets& assets)
{
    return BuildWallet(scene.CreateObject(kWalletPrefab), assets);
}

PlayerInventory& EconomySetup::BuildWallet(SceneObject& object, const EconomyAssets& assets)
{
    // The fields are set after AddComponent, yet PlayerInventory::OnEnable skips null channels and
    // SkinShop::OnEnable needs its catalog. The wiring must therefore be complete before these
    // components are enabled.
    auto& wallet = object.AddComponent<PlayerInventory>();
    wallet.m_GoldCollectEventSO = assets.goldCollected;
    wallet.m_GoldUsedEventSO = assets.goldUsed;
    wallet.m_GameStartEventSO = assets.gameStart;
    wallet.m_GameWinEventSO = assets.gameWon;
    wallet.m_GameLoseEventSO = assets.gameLost;
    auto& shop = object.AddComponent<SkinShop>();
    shop.m_Catalog = assets.skins;
    shop.m_SkinEquippedEventSO = assets.skinEquipped;
    auto& upgrades = object.AddComponent<UpgradeManager>();
    upgrades.m_BombUpgradeEventSO = assets.bombUpgrade;
    upgrades.m_BrickUpgradeEventSO = assets.brickUpgrade;
    upgrades.m_CharacterUpgradeEventSO = assets.speedUpgrade;
    return wallet;
}

void EconomySetup::AddUpgradeCards(GameFlow::MainMenu& menu, const EconomyAssets& assets)
{
    SceneObject* panel = menu.m_UpgradePanel.Get();
    if (!panel)
    {
        return;
    }
    // Name, channel and curve must belong to the same stat. The channels share one type and so do
    // the curves, so a mixed-up pair still compiles. The name doubles as the storage key, so
    // changing it makes the card look for its level under another key.
    AddCard<BombUpgrade>(*panel, kBombUpgradeName, assets.bombUpgrade, assets.bombCurve, assets);
    AddCard<BrickUpgrade>(*panel, kBrickUpgradeName, assets.brickUpgrade, assets.brickCurve, assets);
    AddCard<CharacterUpgrade>(*panel, kSpeedUpgradeName, assets.speedUpgrade, assets.speedCurve, assets);
}
