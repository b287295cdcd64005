#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"

#include <functional>
#include <map>
#include <string>

namespace engine
{

/// A key-value store that lives in memory only: for tests, and the fallback that keeps the
/// game playable when the save file cannot be opened (nothing is kept after the run).
/// Ownership: owns its values.
class MemoryStore : public KeyValueStore
{
public:
    /// An empty store, described as `description` in messages.
    explicit MemoryStore(std::string description = "memory") : m_Description(std::move(description)) {}
    /// A store holding `entries` to begin with (a copy of a save that cannot be written).
    MemoryStore(const std::vector<std::pair<std::string, StoreValue>>& entries, std::string description)
        : m_Values(entries.begin(), entries.end()), m_Description(std::move(description))
    {
    }

    std::optional<StoreValue> Find(std::string_view key) const override;
    Status Set(std::string_view key, StoreValue value) override;
    Status Delete(std::string_view key) override;
    Status Apply(const StoreBatch& batch) override;
    std::string Describe() const override { return m_Description; }
    std::vector<std::pair<std::string, StoreValue>> Entries() const override
    {
        return {m_Values.begin(), m_Values.end()};
    }

    /// Number of keys held.
    std::size_t Size() const { return m_Values.size(); }

private:
    std::map<std::string, StoreValue, std::less<>> m_Values;
    std::string m_Description;
};

} // namespace engine
