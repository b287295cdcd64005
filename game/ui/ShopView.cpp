/*
 * Builds one card per shop offer and keeps the cards, the gold and the message line in step with
 * the shop. Start makes the cards once; Refresh then pairs them with the offers by index, so the
 * shop must keep its offers in a stable order. A card click comes back through OnItemClicked,
 * which presses the offer in the shop, words the outcome and refreshes everything.
 */
#include "game/ui/ShopView.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UIManager.h"

#include <algorithm>

namespace GameFlow
{

namespace
{

// The result points into `offers`, so it is valid only while that vector lives unchanged.
const ShopOffer* FindOffer(const std::vector<ShopOffer>& offers, const std::string& id)
{
    const auto it = std::find_if(offers.begin(), offers.end(), [&](const ShopOffer& o) { return o.id == id; });
    return it == offers.end() ? nullptr : &*it;
}

std::string Said(ShopPress press, const ShopOffer& offer, std::int32_t gold)
{
    switch (press)
    {
    case ShopPress::Bought:
        return "Bought " + offer.name + "!";
    case ShopPress::Equipped:
        return "Wearing " + offer.name;
    case ShopPress::Worn:
        return offer.name + " is on already";
    case ShopPress::TooDear:
        // The shortfall uses the gold held before the press: a price of 500 with 320 gold reads
        // "needs 180 more gold".
        return offer.name + " needs " + std::to_string(offer.price - gold) + " more gold";
    case ShopPress::Unknown:
        break;
    }
    return {};
}

} // namespace

void ShopView::Start()
{
    const IShop* shop = IShop::Find(GetWorld());
    engine::SceneObject* root = m_ItemsRoot.Get();
    const engine::Result<const engine::Prefab*> prefab = m_ItemTemplate.Resolve(GetWorld());
    // The shop, the cards' parent and the prefab are all needed. The message names the first one
    // missing, so prefab.Error() is asked only when the prefab itself failed.
    if (!shop || !root || !prefab)
    {
        GetWorld().GetLog().Error("ShopView \"" + GetSceneObject().GetName() + "\": " +
                                  (!shop   ? std::string("no shop")
                                   : !root ? std::string("m_ItemsRoot is not set")
                                           : prefab.Error()) +
                                  "; no cards");
        return;
    }
    for (std::size_t i = 0; i < shop->ShopOffers().size(); ++i)
    {
        engine::SceneObject& copy = prefab.Value()->Instantiate(root->GetScene(), {}, engine::Quaternion::Identity(),
                                                                &root->GetTransform());
        if (auto* item = copy.GetComponent<ShopItemButton>())
        {
            m_Items.emplace_back(item);
        }
    }
    Refresh();
}

void ShopView::OnEnable()
{
    MenuButton::Listen<&ShopView::OnBackButtonClicked>(m_Button, this, true);
    if (engine::TextLabel* message = m_MessageText.Get())
    {
        message->SetText("");
    }
    // Until Start has run there are no cards, so this updates only the gold; Start refreshes again
    // once they exist.
    Refresh();
}

void ShopView::OnDisable()
{
    MenuButton::Listen<&ShopView::OnBackButtonClicked>(m_Button, this, false);
}

void ShopView::Refresh()
{
    const IShop* shop = IShop::Find(GetWorld());
    if (!shop)
    {
        return;
    }
    const std::vector<ShopOffer> offers = shop->ShopOffers();
    // Bounded by both lists, as the number of cards stays fixed after Start while the offers are
    // read anew.
    for (std::size_t i = 0; i < m_Items.size() && i < offers.size(); ++i)
    {
        if (ShopItemButton* item = m_Items[i].Get())
        {
            item->SetData(offers[i], [this](const std::string& id) { OnItemClicked(id); });
        }
    }
    if (engine::TextLabel* gold = m_GoldText.Get())
    {
        gold->SetText(std::to_string(shop->ShopGold()));
    }
}

void ShopView::OnItemClicked(const std::string& id)
{
    IShop* shop = IShop::Find(GetWorld());
    if (!shop)
    {
        return;
    }
    // Offers and gold are copied before the press, because the press may change them and the
    // message speaks of the state the player pressed in.
    const std::vector<ShopOffer> before = shop->ShopOffers();
    const std::int32_t gold = shop->ShopGold();
    const ShopPress press = shop->PressOffer(id);
    const ShopOffer* offer = FindOffer(before, id);
    if (engine::TextLabel* message = m_MessageText.Get(); message && offer)
    {
        message->SetText(Said(press, *offer, gold));
    }
    Refresh();
}

void ShopView::OnBackButtonClicked()
{
    UIManager::Instance(GetWorld()).GoBack();
}

} // namespace GameFlow
