#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

namespace GameFlow
{

/// The shop popup over the main menu; its button goes back. Ownership: a screen component.
class ShopView : public View
{
public:
    engine::Handle<MenuButton> m_Button; ///< back

    bool IsOverlay() const override { return true; }
    MenuButton* BackButton() const override { return m_Button.Get(); }
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_Button.Get()); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBackButtonClicked();
};

} // namespace GameFlow
