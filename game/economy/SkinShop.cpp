/*
 * Sells skins for wallet gold and tracks which are owned and which one is worn. Enabling reads
 * both from the store; after that a press either buys and wears a skin, or wears one already
 * owned. Each such change is stored, kept in memory and then announced on the skin-equipped
 * channel. The last three methods translate the state and results into the shop screen's own
 * types.
 */
#include "game/economy/SkinShop.h"

#include "engine/scene/World.h"
#include "engine/store/StoreBatch.h"
#include "game/data/StaticInstance.h"
#include "game/economy/EconomyStore.h"
#include "game/economy/PlayerInventory.h"
#include "game/skins/SkinStore.h"

#include <algorithm>

SkinShop* SkinShop::Instance(const engine::World& world)
{
    return StaticInstance<SkinShop>::Get(world);
}

void SkinShop::Awake()
{
    StaticInstance<SkinShop>::Set(GetWorld(), this);
}

void SkinShop::OnEnable()
{
    if (!m_Catalog)
    {
        GetWorld().GetLog().Error("SkinShop on \"" + GetSceneObject().GetName() + "\": no m_Catalog authored");
        return;
    }
    // The owned list is read first because ReadEquipped takes it as input.
    m_Owned = SkinStore::ReadOwned(GetWorld(), *m_Catalog);
    m_Equipped = SkinStore::ReadEquipped(GetWorld(), *m_Catalog, m_Owned);
}

bool SkinShop::Owns(std::string_view id) const
{
    return std::find(m_Owned.begin(), m_Owned.end(), id) != m_Owned.end();
}

std::vector<SkinOffer> SkinShop::Offers() const
{
    std::vector<SkinOffer> offers;
    if (!m_Catalog)
    {
        return offers;
    }
    const PlayerInventory* wallet = PlayerInventory::Instance(GetWorld());
    for (const SkinData& skin : m_Catalog->m_Skins)
    {
        SkinOffer offer;
        // Points into the catalog's own list, so an offer must not outlive the catalog or a change
        // to m_Skins.
        offer.skin = &skin;
        offer.owned = Owns(skin.id);
        // Compares addresses, not ids, so m_Equipped has to point at the catalog's entry and not
        // at a copy.
        offer.equipped = &skin == m_Equipped;
        // False for a skin already owned and when there is no wallet; a total equal to the price
        // is enough.
        offer.affordable = !offer.owned && wallet && wallet->TotalGold() >= skin.price;
        offers.push_back(offer);
    }
    return offers;
}

SkinShop::PressResult SkinShop::Press(std::string_view id)
{
    const SkinData* skin = m_Catalog ? m_Catalog->Find(id) : nullptr;
    if (!skin)
    {
        return PressResult::Unknown;
    }
    if (!Owns(skin->id))
    {
        // Buying also puts the skin on, so a second press on the same skin returns Worn.
        return Buy(*skin);
    }
    // Nothing is stored or announced when the skin is already worn.
    if (skin == m_Equipped)
    {
        return PressResult::Worn;
    }
    Put(*skin);
    return PressResult::Equipped;
}

// The gold, the owned set with the new skin and the skin worn go into one batch: a run killed
// right after the purchase keeps all of it or none.
SkinShop::PressResult SkinShop::Buy(const SkinData& skin)
{
    PlayerInventory* wallet = PlayerInventory::Instance(GetWorld());
    if (!wallet)
    {
        return PressResult::Unknown;
    }
    if (wallet->TotalGold() < skin.price)
    {
        return PressResult::TooDear;
    }
    std::vector<std::string> owned;
    // Rebuilds the list in catalog order instead of appending: with A, B, C in the catalog and C
    // owned, buying A gives A, C. The new list stays local, so m_Owned is unchanged while the
    // batch is built.
    for (const SkinData& each : m_Catalog->m_Skins)
    {
        if (&each == &skin || Owns(each.id))
        {
            owned.push_back(each.id);
        }
    }
    engine::StoreBatch batch;
    SkinStore::Stage(batch, owned, skin.id);
    // The wallet adds the new total to this batch and stores it, so no separate Apply is needed
    // here.
    wallet->ReduceGold(skin.price, batch);
    m_Owned = std::move(owned);
    m_Equipped = &skin;
    if (m_SkinEquippedEventSO)
    {
        // Raised last, so handlers find the owned list, the worn skin and the wallet already
        // updated.
        m_SkinEquippedEventSO->RaiseEvent();
    }
    return PressResult::Bought;
}

// Does not check ownership; Press calls it only for owned skins.
void SkinShop::Put(const SkinData& skin)
{
    engine::StoreBatch batch;
    SkinStore::Stage(batch, m_Owned, skin.id);
    EconomyStore::Apply(GetWorld(), batch, "the skin worn \"" + skin.id + "\"");
    m_Equipped = &skin;
    if (m_SkinEquippedEventSO)
    {
        m_SkinEquippedEventSO->RaiseEvent();
    }
}

std::vector<GameFlow::ShopOffer> SkinShop::ShopOffers() const
{
    std::vector<GameFlow::ShopOffer> shown;
    for (const SkinOffer& offer : Offers())
    {
        // Offers() sets this pointer on each entry, so it needs no null test.
        const SkinData& skin = *offer.skin;
        GameFlow::ShopOffer o;
        o.id = skin.id;
        o.name = skin.name;
        o.price = skin.price;
        o.body = skin.bodyColor;
        o.trim = skin.stackColor;
        o.extra = skin.accessory == SkinAccessory::Hat ? "HAT" : skin.accessory == SkinAccessory::Trail ? "TRAIL" : "";
        o.owned = offer.owned;
        o.equipped = offer.equipped;
        o.affordable = offer.affordable;
        shown.push_back(std::move(o));
    }
    return shown;
}

std::int32_t SkinShop::ShopGold() const
{
    const PlayerInventory* wallet = PlayerInventory::Instance(GetWorld());
    // A missing wallet reads as no gold.
    return wallet ? wallet->TotalGold() : 0;
}

GameFlow::ShopPress SkinShop::PressOffer(std::string_view id)
{
    // There is no default case, so a compiler can warn when a new PressResult is left out; Unknown
    // falls through to the return below.
    switch (Press(id))
    {
    case PressResult::Bought:
        return GameFlow::ShopPress::Bought;
    case PressResult::Equipped:
        return GameFlow::ShopPress::Equipped;
    case PressResult::Worn:
        return GameFlow::ShopPress::Worn;
    case PressResult::TooDear:
        return GameFlow::ShopPress::TooDear;
    case PressResult::Unknown:
        break;
    }
    return GameFlow::ShopPress::Unknown;
}
