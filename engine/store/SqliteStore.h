#pragma once

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

/// Why a save file could not be opened for writing.
enum class SqliteOpenFault : std::uint8_t
{
    None,       ///< opened (or the failure has no file to blame: no directory, say)
    NotOurs,    ///< another program's database: other tables, or a `kv` of another layout
    Unwritable, ///< the file is fine but cannot be written now: read-only, full disk, I/O error,
                ///< locked by another process, cannot be opened
};

/// The persistent key-value store: one SQLite file in WAL mode with full synchronous commits,
/// so every Set, Delete or Apply that returns success has reached the disk and survives the
/// process being killed (or the power failing) right after. Opening never crashes on a bad
/// file, and only a damaged file is moved: one that is not a database or fails its integrity
/// check is renamed aside ("<file>.corrupt-<date>-<time>", with its journal) with an error
/// logged, and a fresh file is used. Everything else is left exactly as it was and reported
/// with its fault: another program's database (NotOurs), and a file the disk or another process
/// keeps from being written (Unwritable; ReadCopy can still show its values). A file this call
/// created and could not set up (a full disk) is removed again. Ownership: owns its
/// connection; closing it checkpoints the journal.
class SqliteStore final : public KeyValueStore
{
public:
    /// Opens (creating when absent) the store in `file`, whose directory must exist. Messages
    /// about moved-aside files go to `log`, as do read errors later. On failure `fault` (out,
    /// optional) says whose fault it is.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file, Log& log,
                                                     SqliteOpenFault* fault = nullptr);
    /// Every value of the store in `file`, read without writing anything (not even a journal):
    /// the way to show a save that cannot be written. Fails on a file that is not ours or is
    /// damaged.
    static Result<std::vector<std::pair<std::string, StoreValue>>>
    ReadCopy(const std::filesystem::path& file);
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
    static std::optional<StoreValue> ReadColumn(sqlite3_stmt* stmt, int column);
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
