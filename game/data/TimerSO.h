#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <vector>

/// Match time per level. Ownership: a data asset.
class TimerSO : public engine::Asset
{
public:
    std::vector<std::int32_t> TimerForLevel; ///< seconds of match time, by level index

    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("TimerForLevel", TimerForLevel);
    }
};
