#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine
{

class StoreBatch;

/// A stored value: a 32-bit integer, a 32-bit float or a text.
using StoreValue = std::variant<std::int32_t, float, std::string>;

/// String keys to integer, float and text values, kept across runs by the persistent
/// implementations. Typed getters return the fallback when the key is absent or holds another
/// type (an integer is not read as a float). Every write reports whether it reached the store;
/// once Set, Delete or Apply has returned success the change survives the process being killed.
/// Ownership: implementations own their storage; the world's StoreService owns the store.
/// Single-threaded.
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    /// The value under `key`, or none.
    virtual std::optional<StoreValue> Find(std::string_view key) const = 0;
    /// Stores `value` under `key`, replacing any value of any type.
    virtual Status Set(std::string_view key, StoreValue value) = 0;
    /// Removes `key`; removing an absent key succeeds.
    virtual Status Delete(std::string_view key) = 0;
    /// Applies every write of `batch` in order, all together or none of them.
    virtual Status Apply(const StoreBatch& batch) = 0;
    /// Where the values live, for messages (a file path, or "memory").
    virtual std::string Describe() const = 0;
    /// Every key and its value, in key order (readable values only: a stored value of a kind the
    /// store does not hold, written by something else, is left out).
    virtual std::vector<std::pair<std::string, StoreValue>> Entries() const = 0;

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const { return Find(key).has_value(); }
    /// The integer under `key`, else `fallback`.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    /// The float under `key`, else `fallback`.
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    /// The text under `key`, else `fallback`.
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    /// Stores an integer.
    Status SetInt(std::string_view key, std::int32_t value) { return Set(key, StoreValue(value)); }
    /// Stores a float.
    Status SetFloat(std::string_view key, float value) { return Set(key, StoreValue(value)); }
    /// Stores a text.
    Status SetString(std::string_view key, std::string value)
    {
        return Set(key, StoreValue(std::move(value)));
    }
};

} // namespace engine
