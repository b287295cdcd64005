#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PrefabRef.h"

#include <cstdint>
#include <string>

/// The stats of a gun-like weapon. Ownership: a data asset.
class WeaponSO : public engine::Asset
{
public:
    std::string WeaponName;           ///< display name (not read by the game)
    float FireRate = 0.0f;            ///< shots per second: the next shot waits 1 / FireRate seconds
    float FireRange = 0.0f;           ///< range in world units (not read by the game)
    std::int32_t Damage = 0;          ///< damage each projectile deals
    std::int32_t MagazineSize = 0;    ///< rounds in a full magazine
    float ReloadTime = 0.0f;          ///< seconds a reload takes
    engine::PrefabRef BulletTemplate; ///< the projectile spawned per shot

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("WeaponName", WeaponName);
        archive.Field("FireRate", FireRate);
        archive.Field("FireRange", FireRange);
        archive.Field("Damage", Damage);
        archive.Field("MagazineSize", MagazineSize);
        archive.Field("ReloadTime", ReloadTime);
        archive.Field("BulletTemplate", BulletTemplate);
    }
};
