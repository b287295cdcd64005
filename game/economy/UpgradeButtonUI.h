#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/audio/SoundID.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class StoreBatch;
class Button;
class RectTransform;
class SceneObject;
class TextLabel;
} // namespace engine

class PlayerInventory;

/// One upgrade button of the main menu: keeps its stat's upgrade level (from 1), prices the
/// next level, buys it with the wallet's gold, announces the level on the stat's upgrade
/// channel and stores it under its display name. Levels hold only while the level progress
/// stays where it was when they were stored: once a won match has moved it on, the button
/// starts again at level 1 when the menu is shown.
///
/// Stored values ("CurrentGameplayLevel" and the name keys, integers) are written with every
/// purchase, in the same store batch as the gold, and again when the button is disabled; each
/// such batch holds the marker and every button's level as shown (reset ones included), so
/// paid gold and the levels it bought are never saved apart, and a reset after a win cannot be
/// undone by a kill. The stored level counts only while the marker equals the level
/// progress, when the button is enabled as when the menu is shown. Stored levels below 1 read as 1;
/// prices clamp to the 32-bit range instead of wrapping. A button whose next level would not
/// change its stat's effective value (the stat component on the same object, UpgradeableObject;
/// the brick limit at the back stack's slots) is at its most: its price label reads "MAX", it
/// shows the overlay and a press takes no gold and changes nothing; the level it has is kept. Ownership: a component; the channels
/// are shared assets, widgets and the wallet weak references.
class UpgradeButtonUI : public engine::Component
{
public:
    engine::Handle<engine::Button> m_UpgradeButton; ///< the pressable button (authored)
    engine::Handle<engine::SceneObject>
        m_BlackImageGO;            ///< overlay shown while the next level is too dear (authored)
    std::string m_UpgradeNameText; ///< display name, also the storage key (authored, distinct)
    engine::Handle<engine::TextLabel> m_LevelTextMesh;       ///< shows "<name> Lvl : <level>" (authored)
    engine::Handle<engine::TextLabel> m_UpgradeCostTextMesh; ///< shows the next level's price (authored)
    std::shared_ptr<VoidEventChannelSO> m_MainMenuDisplayedEventSO; ///< listened: the main menu was shown
    std::shared_ptr<IntEventChannelSO> m_UpgradeEventSO;   ///< raised with the level (the stat follows)
    std::shared_ptr<VoidEventChannelSO> m_GoldUsedEventSO; ///< listened: gold was spent
    std::int32_t m_Level = 1;                              ///< current upgrade level, from 1
    std::int32_t m_UpgradeCost = 100;                      ///< price of the next level
    std::int32_t m_CurrentGameplayLevel = 0;               ///< level progress at the last save

    static constexpr std::string_view k_CurrentGameplayLevel =
        "CurrentGameplayLevel"; ///< key of the progress at the last save

    /// The price of buying the level after `currentLevel`: 100 × 1.2^(currentLevel − 1) in
    /// single precision, rounded to the nearest integer with ties to even, clamped to 32 bits.
    static std::int32_t CalculateUpgradeCost(std::int32_t currentLevel);

    /// The button's own layout rectangle.
    void Awake() override;
    /// Reads the stored level, takes the wallet, subscribes.
    void OnEnable() override;
    /// Hooks the click, shows the labels and announces the level.
    void Start() override;
    /// Stores the level and the progress, then unsubscribes.
    void OnDisable() override;
    /// Lets go of the button's click notice.
    void OnDestroy() override;

    /// Buys the next level when the wallet holds its price and the level would change the stat
    /// (the coin sound); otherwise shows the overlay (a plain click).
    void OnUpgradeButtonClicked();
    /// True when the next level would not change the stat's effective value (nothing to sell).
    bool IsAtMax() const;

    static constexpr std::string_view kMaxText = "MAX"; ///< the price label of a button at its most

    static constexpr float kPunchSeconds = 0.3f; ///< length of the click animation
    static constexpr float kPunchScale = -0.15f; ///< scale punch of the click animation (each axis)

private:
    void PlaySound(GameFlow::SoundID id);
    void OnMainMenuDisplayed();
    void OnGoldUsed();
    void UpdateUI();
    void CanUpgrade();
    void SaveUpgradeButtonData();
    std::int32_t ReadStoredLevel() const;
    std::int32_t EffectiveLevel() const;
    void AddEveryLevel(engine::StoreBatch& batch, std::int32_t ownLevel) const;
    std::int32_t LevelProgress() const;

    engine::Handle<PlayerInventory> m_PlayerInventory;
    engine::Handle<engine::RectTransform> m_ButtonRect;
    engine::Handle<engine::Button> m_ClickSource; // the button the click handler is hooked to
    engine::TweenHandle m_ButtonClickTween;
};
