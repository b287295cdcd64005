#pragma once

#include "engine/assets/Asset.h"

/// An identity token: each asset is a distinct identity, compared by address. Ownership: a
/// data asset (see engine::Asset).
class PlayerIDSO : public engine::Asset
{
public:
    template <typename Archive>
    void Serialize(Archive&)
    {
    }
};
