#pragma once

#include "game/data/DistributionType.h"

#include <cstdint>

/// One row of the AI difficulty table (a plain record, not an asset).
struct AIDifficulty
{
    std::int32_t AIDifficultyLevel = 0; ///< the level the row describes
    float AISmartness = 0.3f;           ///< probability (0 to 1) of the smarter choice
    DistributionType UpgradeLevelDistributionType =
        DistributionType::Uniform; ///< how the level is spread over upgrades

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("AIDifficultyLevel", AIDifficultyLevel);
        archive.Field("AISmartness", AISmartness);
        archive.Field("UpgradeLevelDistributionType", UpgradeLevelDistributionType);
    }
};
