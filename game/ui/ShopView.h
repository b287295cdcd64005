#pragma once

#include "engine/assets/PrefabRef.h"
#include "engine/core/Handle.h"
#include "game/ui/IShop.h"
#include "game/ui/MenuButton.h"
#include "game/ui/ShopItemButton.h"
#include "game/ui/View.h"

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The shop popup over the main menu: one card per offer of the shop (IShop; made from
/// m_ItemTemplate on first start), the gold to spend and a line saying what the last press
/// did. One press on a card buys the offer when it is not owned and the gold suffices and puts
/// it on, or puts on an owned one; a card the gold does not cover says so and changes nothing.
/// The back button goes back. Ownership: a screen component; widgets are weak references.
class ShopView : public View
{
public:
    engine::Handle<MenuButton> m_Button;                 ///< back
    engine::PrefabRef m_ItemTemplate;                    ///< prefab of an offer's card
    engine::Handle<engine::SceneObject> m_ItemsRoot;     ///< layout parent of the cards
    engine::Handle<engine::TextLabel> m_GoldText;        ///< the gold to spend
    engine::Handle<engine::TextLabel> m_MessageText;     ///< what the last press did

    bool IsOverlay() const override { return true; }
    MenuButton* BackButton() const override { return m_Button.Get(); }
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_Button.Get()); }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The cards, in offer order.
    const std::vector<engine::Handle<ShopItemButton>>& Items() const { return m_Items; }
    /// Presses the offer `id` (what a card's click does); says what happened on the message line.
    void OnItemClicked(const std::string& id);
    /// Shows every offer's state and the gold again.
    void Refresh();

private:
    void OnBackButtonClicked();

    std::vector<engine::Handle<ShopItemButton>> m_Items;
};

} // namespace GameFlow
