#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

/// One thing the shop screen sells, as it shows it.
struct ShopOffer
{
    std::string id;             ///< what a press names (the skin's storage name)
    std::string name;           ///< shown to the player
    std::int32_t price = 0;     ///< gold
    engine::Color body{};       ///< the swatch's main colour
    engine::Color trim{};       ///< the swatch's second colour
    std::string extra;          ///< what more it brings ("HAT", "TRAIL"; empty for none)
    bool owned = false;         ///< bought already
    bool equipped = false;      ///< worn now
    bool affordable = false;    ///< not owned and the wallet holds its price
};

/// What a press on an offer did.
enum class ShopPress : std::uint8_t
{
    Bought,   ///< paid for and put on
    Equipped, ///< owned already, put on
    Worn,     ///< worn already: nothing changed
    TooDear,  ///< not owned and the wallet holds less than its price: nothing changed
    Unknown,  ///< no offer by that id: nothing changed
};

/// What the shop screen needs from the shop (which lives above the screens, beside the
/// wallet): the offers in the order shown, the gold to spend, and a press on one offer.
class IShop
{
public:
    virtual ~IShop() = default;

    /// Every offer with its state now.
    virtual std::vector<ShopOffer> ShopOffers() const = 0;
    /// Gold the player can spend.
    virtual std::int32_t ShopGold() const = 0;
    /// Buys (when not owned) and puts on the offer `id`, or puts on an owned one.
    virtual ShopPress PressOffer(std::string_view id) = 0;

    /// The shop among the world's live components, or null.
    static IShop* Find(const engine::World& world);
};

} // namespace GameFlow
