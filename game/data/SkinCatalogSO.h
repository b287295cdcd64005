#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Result.h"
#include "engine/serial/JsonEnum.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What a skin adds to the character beyond its colours.
enum class SkinAccessory : std::int32_t
{
    None = 0,  ///< colours only
    Hat = 1,   ///< a hat on the head
    Trail = 2, ///< a trail of fading dots behind the character as it runs
};

template <>
struct engine::JsonEnum<SkinAccessory>
{
    static constexpr std::array<std::pair<std::string_view, SkinAccessory>, 3> kValues{
        {{"None", SkinAccessory::None}, {"Hat", SkinAccessory::Hat}, {"Trail", SkinAccessory::Trail}}};
};

/// One look for the player's character: body and stack colours, maybe a hat or a trail, and
/// its price in gold. Ownership: a value inside the catalog.
struct SkinData
{
    std::string id;                         ///< storage name, unique in the catalog
    std::string name;                       ///< shown to the player
    std::int32_t price = 0;                 ///< gold, paid once
    engine::Color bodyColor{1, 1, 1, 1};    ///< the body and limbs
    engine::Color stackColor{1, 1, 1, 1};   ///< the bricks the character collects and carries
    SkinAccessory accessory = SkinAccessory::None; ///< hat, trail or nothing
    engine::Color accessoryColor{1, 1, 1, 1};      ///< the hat's or the trail's colour

    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("id", id);
        archive.Field("name", name);
        archive.Field("price", price);
        archive.Field("bodyColor", bodyColor);
        archive.Field("stackColor", stackColor);
        archive.Field("accessory", accessory);
        archive.Field("accessoryColor", accessoryColor);
    }
};

/// The skins the shop sells, in the order it shows them; the default skin is free and always
/// owned. Ownership: a data asset (content/data/skins/Skins.json).
class SkinCatalogSO : public engine::Asset
{
public:
    std::string m_DefaultSkin;   ///< id of the skin every player owns and falls back to
    std::vector<SkinData> m_Skins; ///< every skin, in shop order

    /// The skin with `id`, or null.
    const SkinData* Find(std::string_view id) const
    {
        for (const SkinData& skin : m_Skins)
        {
            if (skin.id == id)
            {
                return &skin;
            }
        }
        return nullptr;
    }
    /// The default skin (the first one if the default names none; null for an empty catalog).
    const SkinData* Default() const
    {
        const SkinData* skin = Find(m_DefaultSkin);
        return skin ? skin : (m_Skins.empty() ? nullptr : &m_Skins.front());
    }
    /// Checks what the loader cannot: at least one skin, ids non-empty and unique, prices of 0
    /// or more, the default among them and free. `source` names the file in the message.
    engine::Status Validate(std::string_view source) const;

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("m_DefaultSkin", m_DefaultSkin);
        archive.Field("m_Skins", m_Skins);
    }
};
