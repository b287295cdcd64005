#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Vector3.h"

/// One shared 3D vector, changed only through SetVector3Value (no notice). Authored files may
/// give a starting "Value" (zero otherwise). Ownership: a data asset.
class Vector3VariableSO : public engine::Asset
{
public:
    /// The value.
    engine::Vector3 Value() const { return m_Value; }
    /// Stores `value`.
    void SetVector3Value(engine::Vector3 value) { m_Value = value; }

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.OptionalField("Value", m_Value);
    }

private:
    engine::Vector3 m_Value;
};
