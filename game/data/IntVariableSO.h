#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Signal.h"

#include <cstdint>

/// One shared 32-bit integer with a notice on every write. Authored files may give a starting
/// "Value" (0 otherwise). Ownership: a data asset; OnValueSet's subscribers are run-time state.
class IntVariableSO : public engine::Asset
{
public:
    /// The value.
    std::int32_t Value() const { return m_Value; }
    /// Stores `value`, then raises OnValueSet (also when the value did not change).
    void SetValue(std::int32_t value)
    {
        m_Value = value;
        OnValueSet.Raise();
    }
    /// Raised after every SetValue, with the new value already stored.
    engine::Signal<> OnValueSet;

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.OptionalField("Value", m_Value);
    }

private:
    std::int32_t m_Value = 0;
};
