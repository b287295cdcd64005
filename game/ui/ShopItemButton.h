#pragma once

#include "engine/core/Handle.h"
#include "game/ui/IShop.h"
#include "game/ui/MenuButton.h"

#include <functional>
#include <string>

namespace engine
{
class Image;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// One offer's card in the shop: a swatch in the offer's two colours, its name, what it adds
/// and its price, or "OWNED" / "WORN" once bought; a click hands the offer's id to the screen.
/// The card's object is named after the offer's id, so scripts press it by that name.
/// Ownership: a component of a copy of the "ShopItemButton" prefab; widgets are weak references.
class ShopItemButton : public MenuButton
{
public:
    engine::Handle<engine::Image> m_Body;        ///< the swatch's main colour (authored)
    engine::Handle<engine::Image> m_Trim;        ///< the swatch's second colour (authored)
    engine::Handle<engine::Image> m_Frame;       ///< the card's frame: green while worn (authored)
    engine::Handle<engine::TextLabel> m_Name;    ///< the offer's name (authored)
    engine::Handle<engine::TextLabel> m_Extra;   ///< "HAT", "TRAIL" or nothing (authored)
    engine::Handle<engine::TextLabel> m_Price;   ///< the price, "OWNED" or "WORN" (authored)

    static constexpr std::string_view kOwnedText = "OWNED"; ///< price label of an owned offer
    static constexpr std::string_view kWornText = "WORN";   ///< price label of the worn offer

    /// Shows `offer` and keeps the click action (the card's object takes the offer's id as name).
    void SetData(const ShopOffer& offer, std::function<void(const std::string&)> onClick);
    /// Hands the offer's id to the click action (when set), then plays the button sound.
    void OnClick() override;

    /// The offer's id ("" until SetData).
    const std::string& OfferId() const { return m_Id; }

private:
    std::string m_Id;
    std::function<void(const std::string&)> m_OnClick;
};

} // namespace GameFlow
