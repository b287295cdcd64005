#pragma once

#include "engine/assets/Asset.h"
#include "game/data/AIDifficulty.h"

#include <vector>

/// The AI difficulty table (authored data; the difficulty setter takes its values from its own
/// fields). Ownership: a data asset.
class AIDifficultySO : public engine::Asset
{
public:
    std::vector<AIDifficulty> AIDifficulties; ///< the rows

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("AIDifficulties", AIDifficulties);
    }
};
