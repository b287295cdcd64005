#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

namespace engine
{
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The popup over the main menu that asks whether to quit the game: quit asks the UI manager
/// to end the game (the session's driver then quits, as closing the window does), cancel (and
/// Esc) goes back to the menu. The focus starts on cancel, so a stray Enter keeps the game.
/// Its note says that the progress is saved only when it is (the save file can be written).
/// Ownership: a screen component; buttons are weak references.
class QuitConfirm : public View
{
public:
    engine::Handle<MenuButton> m_QuitButton;   ///< ends the game
    engine::Handle<MenuButton> m_CancelButton; ///< back to the menu
    engine::Handle<engine::TextLabel> m_Note;  ///< whether the progress is kept

    bool IsOverlay() const override { return true; }
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_CancelButton.Get()); }
    MenuButton* BackButton() const override { return m_CancelButton.Get(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool listen);
    void OnQuitClicked();
    void OnCancelClicked();
};

} // namespace GameFlow
