#pragma once

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

/// The persistent key-value store: one SQLite file in WAL mode with full synchronous commits,
/// so every Set, Delete or Apply that returns success has reached the disk and survives the
/// process being killed (or the power failing) right after. Opening never crashes on a bad
/// file: a file that is not a database, fails its integrity check, cannot be read or written,
/// or is not a file at all is renamed aside ("<file>.corrupt-<date>-<time>", with its journal)
/// with an error logged, and a fresh file is used. A file locked by another process is left
/// alone and reported. Ownership: owns its connection; closing it checkpoints the journal.
class SqliteStore final : public KeyValueStore
{
public:
    /// Opens (creating when absent) the store in `file`, whose directory must exist. Messages
    /// about moved-aside files go to `log`, as do read errors later.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file, Log& log);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoreValue> Find(std::string_view key) const override;
    Status Set(std::string_view key, StoreValue value) override;
    Status Delete(std::string_view key) override;
    Status Apply(const StoreBatch& batch) override;
    std::string Describe() const override { return m_Path.string(); }
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;

    /// The database file.
    const std::filesystem::path& GetPath() const { return m_Path; }

private:
    SqliteStore(std::filesystem::path path, Log& log, sqlite3* db);

    Status WriteOne(std::string_view key, const StoreValue* value);
    Status Failure(std::string_view action, std::string_view key) const;
    bool Exec(const char* sql);

    std::filesystem::path m_Path;
    Log& m_Log;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Select = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
};

} // namespace engine
