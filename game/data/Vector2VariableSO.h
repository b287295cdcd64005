#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Vector2.h"

/// One shared 2D vector, changed only through SetVector2Value (no notice). Authored files may
/// give a starting "Value" (zero otherwise). Ownership: a data asset.
class Vector2VariableSO : public engine::Asset
{
public:
    /// The value.
    engine::Vector2 Value() const { return m_Value; }
    /// Stores `value`.
    void SetVector2Value(engine::Vector2 value) { m_Value = value; }

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.OptionalField("Value", m_Value);
    }

private:
    engine::Vector2 m_Value;
};
