#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>

/// The growth curve of one upgradeable stat. Ownership: a data asset.
class StatsProgressionSO : public engine::Asset
{
public:
    float baseValue = 0.0f;        ///< the stat at upgrade level 1
    float growthMultiplier = 0.0f; ///< relative growth per level, compounded (0.1 = +10 % a level)

    /// baseValue × (1 + growthMultiplier)^(upgradeLevel − 1) in 32-bit float arithmetic: level 1
    /// gives baseValue, level 0 baseValue / (1 + growthMultiplier).
    float GetUpgradeValue(std::int32_t upgradeLevel) const;

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("baseValue", baseValue);
        archive.Field("growthMultiplier", growthMultiplier);
    }
};
