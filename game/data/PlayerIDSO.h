#pragma once

#include "engine/assets/Asset.h"

/// An identity token: each asset is a distinct identity, compared by address. Ownership: a
/// data asset (see engine::Asset).
class PlayerIDSO : public engine::Asset
{
public:
    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive&)
    {
    }
};
