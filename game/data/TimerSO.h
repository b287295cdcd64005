#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <vector>

/// Match time per level. Ownership: a data asset.
class TimerSO : public engine::Asset
{
public:
    std::vector<std::int32_t> TimerForLevel; ///< seconds of match time, by level index

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("TimerForLevel", TimerForLevel);
    }
};
