#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <memory>

namespace GameFlow
{

/// The lose screen: play again (raises the play-again event: the flow reloads the level) or
/// go to the main menu. Ownership: a screen component; buttons are weak references, the
/// events shared assets.
class GameoverScreen : public View
{
public:
    engine::Handle<MenuButton> m_PlayAgainButton;           ///< retries the level
    engine::Handle<MenuButton> m_GoToMainMenuButton;        ///< back to the menu
    std::shared_ptr<AbstractGameEvent> m_PlayAgainEvent;    ///< raised by play again
    std::shared_ptr<AbstractGameEvent> m_GoToMainMenuEvent; ///< raised by main menu

    void OnEnable() override;
    void OnDisable() override;
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_PlayAgainButton.Get()); }
    MenuButton* BackButton() const override { return m_GoToMainMenuButton.Get(); }

private:
    void OnPlayAgainButtonClicked();
    void OnGoToMainMenuButtonClicked();
};

} // namespace GameFlow
