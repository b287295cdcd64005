#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
} // namespace engine

namespace GameFlow
{
class SaveManager;
} // namespace GameFlow

class PlayerInventory;

/// The main menu's upgrade guide: after the first won level (level progress exactly 1) and
/// with more than 100 gold, it shows its hints one after another — one step on with every
/// display of the menu that passes that test and with every spend of gold — and hides once the
/// last hint has been passed. It stores nothing; the step lasts as long as the menu object.
/// Ownership: a component in the main menu; the hint objects, the wallet and the save
/// manager are weak references, the channels shared assets.
class TutorialManagerMainMenu : public engine::Component
{
public:
    engine::Handle<engine::SceneObject> m_UpgradeTutorialGO; ///< the guide's root (authored)
    std::vector<engine::Handle<engine::SceneObject>>
        m_TapTutorialGOList; ///< one hint per step, in order (authored)
    std::shared_ptr<VoidEventChannelSO> m_MainMenuDisplayedEventSO; ///< listened: the main menu was shown
    std::shared_ptr<VoidEventChannelSO> m_GoldUsedEventSO;          ///< listened: gold was spent
    std::shared_ptr<IntEventChannelSO> m_BombUpgradeEventSO;        ///< authored, not listened to
    std::shared_ptr<IntEventChannelSO> m_MoveSpeedUpgradeEventSO;   ///< authored, not listened to
    std::shared_ptr<IntEventChannelSO> m_BrickStackUpgradeEventSO;  ///< authored, not listened to
    std::int32_t currentIndex = -1;                                 ///< the hint step shown
    engine::Handle<PlayerInventory> m_PlayerInventory;              ///< the wallet, found on start
    engine::Handle<GameFlow::SaveManager> m_SaveManager;            ///< the save manager, found on start

    /// Subscribes to the main-menu and gold-used channels.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// Finds the wallet and the save manager, then runs OnMainMenuDisplayed.
    void Start() override;

    /// Shows the guide and moves it on when the player has just won the first level and can
    /// afford an upgrade; hides it otherwise.
    void OnMainMenuDisplayed();
    /// Moves to the next hint; past the last one the guide hides.
    void UpdateTutorial();

    static constexpr std::int32_t kTutorialLevelProgress = 1; ///< the progress the guide is for
    static constexpr std::int32_t kGoldAbove = 100;           ///< gold must exceed this

private:
    void OnGoldUsed() { UpdateTutorial(); }
    static void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown);
};
