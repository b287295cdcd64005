#pragma once

#include "engine/assets/Asset.h"

#include <string>

/// Base of assets that carry a designer's note about what they are for. The game never reads
/// the note; authored files may leave it out. Ownership: a data asset (see engine::Asset).
class DescriptionSO : public engine::Asset
{
public:
    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.OptionalField("m_Description", m_Description);
    }

protected:
    std::string m_Description; ///< the designer's note
};
