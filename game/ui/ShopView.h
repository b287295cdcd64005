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
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBackButtonClicked();
};

} // namespace GameFlow
