#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PrefabRef.h"
#include "game/data/ItemType.h"

#include <string>

/// One kind of carried item (brick, bomb). Inventories key item counts by the asset itself,
/// compared by address. Ownership: a data asset.
class InventoryItemDataSO : public engine::Asset
{
public:
    std::string id;                              ///< identifier of the kind (not read by the game)
    std::string displayName;                     ///< name for display (not read by the game)
    std::string icon;                            ///< name of the icon image (not read by the game)
    ItemType itemType = ItemType::BuildMaterial; ///< build material or weapon
    engine::PrefabRef itemTemplate;              ///< the item's scene template (not read by the game)

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("id", id);
        archive.Field("displayName", displayName);
        archive.Field("icon", icon);
        archive.Field("itemType", itemType);
        archive.Field("itemTemplate", itemTemplate);
    }
};
