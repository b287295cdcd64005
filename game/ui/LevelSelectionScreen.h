#pragma once

#include "engine/assets/PrefabRef.h"
#include "engine/core/Handle.h"
#include "game/ui/LevelSelectButton.h"
#include "game/ui/LevelSelectionType.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
} // namespace engine

namespace GameFlow
{

/// The level select. Manual: a grid with one button per level of the level sequence (made
/// from m_LevelButtonTemplate on first start), levels up to the saved progress unlocked; a
/// click or the quick-play button (the saved progress level) chooses the level and raises the
/// next-level event. Automatic: showing the screen starts the saved progress level at once.
/// The back button raises the back event. A level the sequence refuses raises nothing.
/// Ownership: a screen component; buttons are weak references, the events shared assets.
class LevelSelectionScreen : public View
{
public:
    LevelSelectionType m_LevelSelectionType = LevelSelectionType::Manual; ///< how a level is chosen
    engine::Handle<MenuButton> m_QuickPlayButton;                         ///< plays the saved progress level
    engine::Handle<MenuButton> m_BackButton;                              ///< back to the main menu
    engine::PrefabRef m_LevelButtonTemplate;                              ///< prefab of a level button
    engine::Handle<engine::SceneObject> m_LevelButtonsRoot; ///< layout parent of the level buttons
    std::shared_ptr<AbstractGameEvent> m_NextLevelEvent;    ///< raised when a level is chosen
    std::shared_ptr<AbstractGameEvent> m_BackEvent;         ///< raised by the back button

    /// The level buttons, in level order.
    const std::vector<engine::Handle<LevelSelectButton>>& Buttons() const { return m_Buttons; }
    /// Refreshes every level button from the saved progress.
    void ResetButtonData();
    /// Chooses the saved progress level.
    void OnQuickPlayButtonClicked();
    /// Chooses level `startingIndex` and raises the next-level event; a negative index throws
    /// engine::FatalError "Button is not initialized".
    void OnClick(std::int32_t startingIndex);
    /// Raises the back event.
    void OnBackButtonClicked();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_QuickPlayButton.Get()); }
    MenuButton* BackButton() const override { return m_BackButton.Get(); }

private:
    std::int32_t SavedProgress() const;

    std::vector<engine::Handle<LevelSelectButton>> m_Buttons;
};

} // namespace GameFlow
