#pragma once

#include "engine/assets/Asset.h"

/// One shared 32-bit float, changed only through SetValue (no notice). Authored files may give a
/// starting "Value" (zero otherwise). Ownership: a data asset.
class FloatVariableSO : public engine::Asset
{
public:
    /// The value.
    float Value() const { return m_Value; }
    /// Stores `value`.
    void SetValue(float value) { m_Value = value; }

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.OptionalField("Value", m_Value);
    }

private:
    float m_Value = 0.0f;
};
