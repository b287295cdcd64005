/*
 * Builds the level grid, pages through it and turns a chosen level into the next-level event.
 * Start makes the buttons; OnEnable refreshes their locks and goes back to the saved progress
 * page. Grid clicks and quick play meet in OnClick, which sets the starting level before it raises
 * the event, so listeners find the choice already made. A position in m_Buttons serves as the
 * level index, and both locking and paging rely on that order.
 */
#include "game/ui/LevelSelectionScreen.h"

#include "engine/core/FatalError.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/save/SaveManager.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/ILevelSequence.h"

#include <algorithm>

#include <string>

namespace GameFlow
{

void LevelSelectionScreen::Start()
{
    if (m_LevelSelectionType != LevelSelectionType::Manual)
    {
        return;
    }
    const ILevelSequence* sequence = ILevelSequence::Find(GetWorld());
    engine::SceneObject* root = m_LevelButtonsRoot.Get();
    const engine::Result<const engine::Prefab*> prefab = m_LevelButtonTemplate.Resolve(GetWorld());
    // The three needs are tested together so that a bad setup logs one error, naming the first one
    // missing, and the screen carries on without a grid.
    if (!sequence || !root || !prefab)
    {
        GetWorld().GetLog().Error("LevelSelectionScreen \"" + GetSceneObject().GetName() + "\": " +
                                  (!sequence ? std::string("no level sequence")
                                   : !root   ? std::string("m_LevelButtonsRoot is not set")
                                             : prefab.Error()) +
                                  "; no level buttons");
        return;
    }
    for (std::int32_t i = 0; i < sequence->LevelCount(); ++i)
    {
        engine::SceneObject& copy = prefab.Value()->Instantiate(
            root->GetScene(), {}, engine::Quaternion::Identity(), &root->GetTransform());
        // The copies come from one prefab, so either each of them yields a button or none does,
        // and positions in m_Buttons stay equal to level indices.
        if (auto* button = copy.GetComponent<LevelSelectButton>())
        {
            m_Buttons.emplace_back(button);
        }
    }
    // An OnEnable that ran before this point found no buttons to fill, so the data and the page
    // are set here too.
    ResetButtonData();
    ShowPage(PageOf(SavedProgress()));
}

void LevelSelectionScreen::OnEnable()
{
    if (m_LevelSelectionType == LevelSelectionType::Manual)
    {
        // Progress may have moved on since the screen was last shown, so the locks and the page
        // are worked out again.
        ResetButtonData();
        ShowPage(PageOf(SavedProgress()));
    }
    MenuButton::Listen<&LevelSelectionScreen::OnQuickPlayButtonClicked>(m_QuickPlayButton, this, true);
    MenuButton::Listen<&LevelSelectionScreen::OnBackButtonClicked>(m_BackButton, this, true);
    MenuButton::Listen<&LevelSelectionScreen::OnPreviousPageClicked>(m_PreviousPageButton, this, true);
    MenuButton::Listen<&LevelSelectionScreen::OnNextPageClicked>(m_NextPageButton, this, true);
    // This comes last because the raised event may lead to the screen being hidden; the listeners
    // are then already connected for OnDisable to remove.
    if (m_LevelSelectionType == LevelSelectionType::Automatic)
    {
        OnQuickPlayButtonClicked();
    }
}

void LevelSelectionScreen::OnDisable()
{
    MenuButton::Listen<&LevelSelectionScreen::OnQuickPlayButtonClicked>(m_QuickPlayButton, this, false);
    MenuButton::Listen<&LevelSelectionScreen::OnBackButtonClicked>(m_BackButton, this, false);
    MenuButton::Listen<&LevelSelectionScreen::OnPreviousPageClicked>(m_PreviousPageButton, this, false);
    MenuButton::Listen<&LevelSelectionScreen::OnNextPageClicked>(m_NextPageButton, this, false);
}

// Rounds up: 17 buttons at 8 a page give (17 + 7) / 8 = 3 pages. An empty grid still counts as one
// page, which keeps the clamps to PageCount() - 1 valid, and a page size below 1 is taken as 1 to
// avoid dividing by zero.
std::int32_t LevelSelectionScreen::PageCount() const
{
    const auto count = static_cast<std::int32_t>(m_Buttons.size());
    const std::int32_t per = std::max(m_LevelsPerPage, 1);
    return std::max((count + per - 1) / per, 1);
}

std::int32_t LevelSelectionScreen::PageOf(std::int32_t index) const
{
    // At 8 a page, index 7 is on page 0 and index 8 on page 1. A negative index counts as 0, and
    // one beyond the grid gives the last page.
    return std::clamp(std::max(index, 0) / std::max(m_LevelsPerPage, 1), 0, PageCount() - 1);
}

void LevelSelectionScreen::ShowPage(std::int32_t page)
{
    engine::FocusNavigator& focus = engine::FocusNavigator::Of(GetWorld());
    // Read before anything is hidden, since hiding a button may change the focus and the hand-over
    // at the end needs to know where it was.
    const engine::Selectable* focused = focus.GetFocused();
    // The clamp lets the page handlers pass m_Page - 1 or m_Page + 1 without checking for the
    // ends.
    m_Page = std::clamp(page, 0, PageCount() - 1);
    // The cannon marks are read for the page shown only: each mark reads that level's file.
    const ILevelSequence* sequence = ILevelSequence::Find(GetWorld());
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
    {
        if (LevelSelectButton* button = m_Buttons[i].Get())
        {
            const auto index = static_cast<std::int32_t>(i);
            const bool shown = PageOf(index) == m_Page;
            if (shown)
            {
                button->SetCannon(sequence && sequence->LevelHasCannon(index));
            }
            button->GetSceneObject().SetActive(shown);
        }
    }
    // A page button with nowhere to go is hidden rather than greyed: focus moving through the
    // screen then never lands on it.
    if (MenuButton* previous = m_PreviousPageButton.Get())
    {
        previous->GetSceneObject().SetActive(m_Page > 0);
    }
    if (MenuButton* next = m_NextPageButton.Get())
    {
        next->GetSceneObject().SetActive(m_Page < PageCount() - 1);
    }
    if (engine::TextLabel* text = m_PageText.Get())
    {
        text->GetSceneObject().SetActive(PageCount() > 1);
        text->SetText(std::to_string(m_Page + 1) + " / " + std::to_string(PageCount()));
    }
    // A page button that hid under the keys' focus hands it to the one that turns back.
    for (const auto& [hidden, other] : {std::pair{&m_PreviousPageButton, &m_NextPageButton},
                                        std::pair{&m_NextPageButton, &m_PreviousPageButton}})
    {
        engine::Selectable* was = SelectableOf(hidden->Get());
        engine::Selectable* to = SelectableOf(other->Get());
        // Matching a non-null focused proves that was is non-null before it is dereferenced.
        // Example: with the focus on the next button, turning from the second of three pages to
        // the third hides that button, and the previous button takes the focus.
        if (focused && was == focused && !was->GetSceneObject().IsActiveInHierarchy() && to)
        {
            focus.Focus(*to);
        }
    }
}

// The sequence is asked first because its value is clamped into the level list. The save manager
// is used only when no sequence is found, and with neither the progress is 0.
std::int32_t LevelSelectionScreen::SavedProgress() const
{
    if (const ILevelSequence* sequence = ILevelSequence::Find(GetWorld()))
    {
        return sequence->LevelProgress();
    }
    const SaveManager* save = SaveManager::Instance(GetWorld());
    return save ? save->LevelProgress() : 0;
}

void LevelSelectionScreen::ResetButtonData()
{
    const std::int32_t progress = SavedProgress();
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
    {
        if (LevelSelectButton* button = m_Buttons[i].Get())
        {
            const auto index = static_cast<std::int32_t>(i);
            // Progress is compared as an index: with progress 2, levels 0, 1 and 2 are open and
            // level 3 is locked. The action captures this, so it is valid only while the screen
            // lives.
            button->SetData(index, progress >= index, [this](std::int32_t level) { OnClick(level); });
        }
    }
}

void LevelSelectionScreen::OnQuickPlayButtonClicked()
{
    OnClick(SavedProgress());
}

void LevelSelectionScreen::OnClick(std::int32_t startingIndex)
{
    // A button holds index -1 before SetData, so a negative value means a caller's mistake and
    // throws, while a missing sequence or a refused level just ends the call.
    if (startingIndex < 0)
    {
        throw engine::FatalError("Button is not initialized");
    }
    ILevelSequence* sequence = ILevelSequence::Find(GetWorld());
    if (!sequence)
    {
        GetWorld().GetLog().Error("LevelSelectionScreen: no level sequence to start level " +
                                  std::to_string(startingIndex) + " in");
        return;
    }
    if (!sequence->SetStartingLevel(startingIndex))
    {
        return; // the sequence said why; raising now would start whatever level was chosen before
    }
    Raise(m_NextLevelEvent, "m_NextLevelEvent");
}

void LevelSelectionScreen::OnBackButtonClicked()
{
    Raise(m_BackEvent, "m_BackEvent");
}

} // namespace GameFlow
