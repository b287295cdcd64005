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
    /// True when the store shows the saved values: the save file itself, or a copy of a save
    /// file that cannot be written now (then KeepsChanges() is false).
    bool IsPersistent() const { return m_Persistent; }
    /// True when changes outlive the run (the save file is open for writing).
    bool KeepsChanges() const { return m_KeepsChanges; }
    /// True when the saves were asked for (OpenPersistent) but this run's changes will not be
    /// kept; the reason is in the log.
    bool LosesChanges() const { return m_LosesChanges; }

    /// The service of `world`, added with an in-memory store on first use.
    static StoreService& Of(World& world);
    /// Opens the SQLite store in the data directory of `options` and makes it the world's.
    /// The game always runs, and says once (an error in the log) when progress will not be
    /// kept: a save that cannot be written now (a read-only file or folder, a full disk, an I/O
    /// error, a lock) is played from a copy of its values, untouched; when even reading fails,
    /// or the directory cannot be used, the run plays on an empty in-memory store. Another
    /// program's database of the same name is left as it is and the saves go to a file beside
    /// it ("groundbreak-2.db", …), with a warning.
    static StoreService& OpenPersistent(World& world, const StoreOptions& options = {});

private:
    StoreService& UseFile(std::unique_ptr<KeyValueStore> store);
    StoreService& UseCopy(World& world, const std::filesystem::path& file, const std::string& why);
    StoreService& UseMemory(World& world, const std::string& why);

    std::unique_ptr<KeyValueStore> m_Store;
    bool m_Persistent = false;
    bool m_KeepsChanges = false;
    bool m_LosesChanges = false;
};

} // namespace engine
