/*
 * Fills a shop card from an offer and passes its clicks on. SetData stores the id and callback and
 * repaints the widgets that are set; OnClick later hands back that stored id.
 */
#include "game/ui/ShopItemButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace GameFlow
{

namespace
{
// The first three colours repeat UiPalette's kGreen, kTrack and kInk by value, so a palette change
// does not reach them.
constexpr engine::Color kWornFrame{0.3f, 0.8f, 0.36f, 1.0f};
constexpr engine::Color kFrame{0.84f, 0.87f, 0.93f, 1.0f};
constexpr engine::Color kAffordable{0.16f, 0.2f, 0.33f, 1.0f};
constexpr engine::Color kTooDear{0.75f, 0.3f, 0.3f, 1.0f};
} // namespace

void ShopItemButton::SetData(const ShopOffer& offer, std::function<void(const std::string&)> onClick)
{
    m_Id = offer.id;
    m_OnClick = std::move(onClick);
    GetSceneObject().SetName(offer.id);
    if (engine::Image* body = m_Body.Get())
    {
        body->SetColor(offer.body);
    }
    if (engine::Image* trim = m_Trim.Get())
    {
        trim->SetColor(offer.trim);
    }
    if (engine::Image* frame = m_Frame.Get())
    {
        frame->SetColor(offer.equipped ? kWornFrame : kFrame);
    }
    if (engine::TextLabel* name = m_Name.Get())
    {
        name->SetText(offer.name);
    }
    if (engine::TextLabel* extra = m_Extra.Get())
    {
        extra->SetText(offer.extra);
    }
    if (engine::TextLabel* price = m_Price.Get())
    {
        // Worn is tested before owned, so an offer that is both reads as worn.
        price->SetText(offer.equipped ? std::string(kWornText)
                       : offer.owned  ? std::string(kOwnedText)
                                      : std::to_string(offer.price));
        // An owned offer keeps the dark colour even when the gold would not cover its price.
        price->SetColor(offer.owned || offer.affordable ? kAffordable : kTooDear);
    }
}

void ShopItemButton::OnClick()
{
    if (m_OnClick)
    {
        m_OnClick(m_Id);
    }
    PlayButtonSound();
}

} // namespace GameFlow
