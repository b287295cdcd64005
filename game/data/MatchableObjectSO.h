#pragma once

#include "engine/assets/Asset.h"

/// A match type: an identity-only asset, compared by address. Ownership: a data asset.
class MatchableObjectSO : public engine::Asset
{
public:
    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive&)
    {
    }
};
