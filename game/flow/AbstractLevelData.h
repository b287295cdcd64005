#pragma once

#include "engine/assets/Asset.h"

namespace GameFlow
{

/// An entry of the level list: what the flow loads for one level. Ownership: a data asset.
class AbstractLevelData : public engine::Asset
{
public:
    /// Names the fields for the JSON readers and writers (none here).
    template <typename Archive>
    void Serialize(Archive&)
    {
    }

protected:
    AbstractLevelData() = default;
};

} // namespace GameFlow
