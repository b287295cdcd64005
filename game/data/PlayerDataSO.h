#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PrefabRef.h"
#include "engine/core/Color.h"

#include <string>

/// One side's presentation (player or opponent): name, colour, body material and the
/// templates its items and tiles are made from. Templates are prefab names, looked up when
/// something is spawned. Ownership: a data asset.
class PlayerDataSO : public engine::Asset
{
public:
    std::string playerName;                ///< the side's name (not read by the game)
    engine::Color playerColor{0, 0, 0, 0}; ///< the side's colour (progress bar)
    std::string playerMaterial;            ///< name of the material put on the character's body
    engine::PrefabRef BrickTemplate;       ///< the side's brick, produced by its spawners
    engine::PrefabRef GroundTemplate;      ///< the side's ground tile
    engine::PrefabRef DummyGroundTemplate; ///< loose copy of a tile dropped where one is destroyed
    engine::PrefabRef BombTemplate;        ///< the side's bomb, produced by its spawners

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("playerName", playerName);
        archive.Field("playerColor", playerColor);
        archive.Field("playerMaterial", playerMaterial);
        archive.Field("BrickTemplate", BrickTemplate);
        archive.Field("GroundTemplate", GroundTemplate);
        archive.Field("DummyGroundTemplate", DummyGroundTemplate);
        archive.Field("BombTemplate", BombTemplate);
    }
};
