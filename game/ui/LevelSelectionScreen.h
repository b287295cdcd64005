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
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The level select. Manual: a grid with one button per level of the level sequence (made
/// from m_LevelButtonTemplate on first start), levels up to the saved progress unlocked and
/// levels with a cannon marked; a click or the quick-play button (the saved progress level)
/// chooses the level and raises the next-level event. The grid shows m_LevelsPerPage buttons
/// at a time: the page buttons turn the pages (each hidden where there is no page to turn to),
/// and showing the screen turns to the page of the saved progress level. Automatic: showing
/// the screen starts the saved progress level at once.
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
    engine::Handle<MenuButton> m_PreviousPageButton;        ///< turns to the page before
    engine::Handle<MenuButton> m_NextPageButton;            ///< turns to the page after
    engine::Handle<engine::TextLabel> m_PageText;           ///< "1 / 4"
    std::int32_t m_LevelsPerPage = 8;                       ///< level buttons a page shows (at least 1)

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
    /// Shows page `page` (clamped to the pages there are) of the level buttons.
    void ShowPage(std::int32_t page);
    /// The page shown, from 0.
    std::int32_t Page() const { return m_Page; }
    /// Number of pages (at least 1).
    std::int32_t PageCount() const;
    /// The page that holds level `index`.
    std::int32_t PageOf(std::int32_t index) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_QuickPlayButton.Get()); }
    MenuButton* BackButton() const override { return m_BackButton.Get(); }

private:
    std::int32_t SavedProgress() const;
    void OnPreviousPageClicked() { ShowPage(m_Page - 1); }
    void OnNextPageClicked() { ShowPage(m_Page + 1); }

    std::int32_t m_Page = 0;

    std::vector<engine::Handle<LevelSelectButton>> m_Buttons;
};

} // namespace GameFlow
