#pragma once

#include "engine/core/Result.h"
#include "engine/store/KeyValueStore.h"

#include <string>

/// A saved value as a recording keeps it in its settings: "int 3", "float 0.5", or "text" and
/// the text as a JSON string — so a replay starts from exactly the saves the recording began
/// with. Ownership: stateless.
class SavedValueText
{
public:
    /// `value` as text.
    static std::string Encode(const engine::StoreValue& value);
    /// The value `text` holds; fails naming `key` when it is none of the three forms.
    static engine::Result<engine::StoreValue> Decode(const std::string& key, const std::string& text);
};
