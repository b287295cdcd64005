#pragma once

#include "engine/store/KeyValueStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Writes collected to land together: KeyValueStore::Apply stores all of them or none, so a
/// save made of several keys is never seen half done. Writes apply in the order added; a later
/// write to the same key wins. Ownership: a plain value.
class StoreBatch
{
public:
    /// One write: a value to store, or none to delete the key.
    struct Write
    {
        std::string key;                 ///< the key written
        std::optional<StoreValue> value; ///< the new value; none deletes
    };

    /// Adds a store of `value` under `key`.
    StoreBatch& Set(std::string_view key, StoreValue value)
    {
        m_Writes.push_back(Write{std::string(key), std::move(value)});
        return *this;
    }
    /// Adds an integer store.
    StoreBatch& SetInt(std::string_view key, std::int32_t value) { return Set(key, StoreValue(value)); }
    /// Adds a float store.
    StoreBatch& SetFloat(std::string_view key, float value) { return Set(key, StoreValue(value)); }
    /// Adds a text store.
    StoreBatch& SetString(std::string_view key, std::string value)
    {
        return Set(key, StoreValue(std::move(value)));
    }
    /// Adds a deletion of `key`.
    StoreBatch& Delete(std::string_view key)
    {
        m_Writes.push_back(Write{std::string(key), std::nullopt});
        return *this;
    }

    /// The writes in order.
    const std::vector<Write>& Writes() const { return m_Writes; }
    /// True when nothing was added.
    bool Empty() const { return m_Writes.empty(); }

private:
    std::vector<Write> m_Writes;
};

} // namespace engine
