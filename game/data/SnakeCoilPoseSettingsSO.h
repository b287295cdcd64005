#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>

/// Parameters of a coil-shaped arrangement of points (no component reads it yet). Authored
/// files may leave any field out to keep its default. Ownership: a data asset.
class SnakeCoilPoseSettingsSO : public engine::Asset
{
public:
    std::int32_t numPoints = 20; ///< points along the coil
    float coilRadius = 1.0f;     ///< radius in world units
    float coilHeight = 2.0f;     ///< height in world units
    float frequency = 2.0f;      ///< turns over the height
    float amplitude = 0.5f;      ///< wave amplitude in world units

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.OptionalField("numPoints", numPoints);
        archive.OptionalField("coilRadius", coilRadius);
        archive.OptionalField("coilHeight", coilHeight);
        archive.OptionalField("frequency", frequency);
        archive.OptionalField("amplitude", amplitude);
    }
};
