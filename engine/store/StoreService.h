#pragma once

#include "engine/scene/WorldService.h"
#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine
{

class World;

/// Where the persistent store lives.
struct StoreOptions
{
    std::optional<std::filesystem::path> dataDirectory; ///< explicit directory (--data-dir); else the XDG one
    std::string fileName = "groundbreak.db";            ///< the database file in that directory
};

/// Puts the world's key-value store within reach of game code: `StoreService::Of(world).Store()`.
/// The front end opens the persistent store at boot (OpenPersistent); a world that never did,
/// such as a test's, gets an in-memory store on first use. Ownership: owned by the world; owns
/// the store.
class StoreService : public WorldService
{
public:
    /// A service over `store`.
    explicit StoreService(std::unique_ptr<KeyValueStore> store) : m_Store(std::move(store)) {}

    /// The store.
    KeyValueStore& Store() { return *m_Store; }
    /// Replaces the store (the old one is closed).
    void SetStore(std::unique_ptr<KeyValueStore> store) { m_Store = std::move(store); }
    /// True when values outlive the run (the store is not the in-memory one).
    bool IsPersistent() const { return m_Persistent; }

    /// The service of `world`, added with an in-memory store on first use.
    static StoreService& Of(World& world);
    /// Opens the SQLite store in the data directory of `options` and makes it the world's.
    /// When the directory or the file cannot be used the game still runs: the error is logged
    /// and an in-memory store (kept for this run only) takes its place.
    static StoreService& OpenPersistent(World& world, const StoreOptions& options = {});

private:
    std::unique_ptr<KeyValueStore> m_Store;
    bool m_Persistent = false;
};

} // namespace engine
