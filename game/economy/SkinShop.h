#pragma once

#include "engine/scene/Component.h"
#include "game/data/SkinCatalogSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/ui/IShop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class World;
} // namespace engine

/// What the shop shows for one skin.
struct SkinOffer
{
    const SkinData* skin = nullptr; ///< the skin (the catalog's)
    bool owned = false;             ///< bought (the default always is)
    bool equipped = false;          ///< worn now
    bool affordable = false;        ///< not owned and the wallet holds its price
};

/// The skin shop's logic, for the shop screen to show and press: the skins in catalog order
/// with what each costs and whether it is owned, worn or affordable. One press on a skin buys
/// it when it is not owned yet (its price from the wallet) and puts it on, or puts an owned one
/// on. A purchase stores the gold, the owned set and the worn skin in one store batch; putting
/// a skin on stores the worn skin. Either raises the skin-equipped channel, on which whatever
/// shows the character (CharacterSkin) dresses again. The owned set and the worn skin are read
/// from the saves when enabled, damaged values falling back to the default skin (SkinStore).
/// It is the shop screen's shop (IShop). Ownership: a component beside the wallet; catalog
/// and channel are shared assets.
class SkinShop : public engine::Component, public GameFlow::IShop
{
public:
    /// What a press did.
    enum class PressResult : std::uint8_t
    {
        Bought,   ///< paid for and put on
        Equipped, ///< owned already, put on
        Worn,     ///< worn already: nothing changed
        TooDear,  ///< not owned and the wallet holds less than its price: nothing changed
        Unknown,  ///< no skin by that id (or no wallet): nothing changed
    };

    std::shared_ptr<SkinCatalogSO> m_Catalog;                  ///< the skins sold (authored)
    std::shared_ptr<VoidEventChannelSO> m_SkinEquippedEventSO; ///< raised when another skin is put on

    /// The shop of `world` (the one enabled last), or null.
    static SkinShop* Instance(const engine::World& world);

    /// Every skin in catalog order with its state now.
    std::vector<SkinOffer> Offers() const;
    /// Buys (when not owned) and puts on the skin `id`.
    PressResult Press(std::string_view id);
    /// True when the skin `id` is owned.
    bool Owns(std::string_view id) const;
    /// The skin worn (null only for an empty catalog).
    const SkinData* Equipped() const { return m_Equipped; }

    std::vector<GameFlow::ShopOffer> ShopOffers() const override;
    std::int32_t ShopGold() const override;
    GameFlow::ShopPress PressOffer(std::string_view id) override;

    /// Registers as the instance.
    void Awake() override;
    /// Reads the owned set and the worn skin from the saves.
    void OnEnable() override;

private:
    PressResult Buy(const SkinData& skin);
    void Put(const SkinData& skin);

    std::vector<std::string> m_Owned;
    const SkinData* m_Equipped = nullptr;
};
