#include "engine/store/SqliteStore.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <system_error>

namespace engine
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kSelectSql = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsertSql = "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";

// The outcome of one attempt to open and check a file.
struct Attempt
{
    sqlite3* db = nullptr;
    std::string error;
    bool fileAtFault = false; // moving the file aside may help
};

bool FileAtFault(int rc)
{
    switch (rc & 0xff)
    {
    case SQLITE_BUSY: // another process holds it: the file is fine
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL: // the disk, not the file
    case SQLITE_INTERRUPT:
        return false;
    default:
        return true;
    }
}

std::string Message(sqlite3* db, int rc)
{
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs `sql`, returning the first column of its first row (empty when none) or an error code.
int QueryText(sqlite3* db, const char* sql, std::string& firstValue)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
    {
        return rc;
    }
    firstValue.clear();
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        if (first && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        {
            firstValue = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt TryOpen(const fs::path& file, Log& log)
{
    Attempt a;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code, std::string message)
    {
        a.error = std::move(message);
        a.fileAtFault = FileAtFault(code);
        sqlite3_close_v2(db);
        return a;
    };
    if (rc != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        return fail(SQLITE_READONLY, "the file is read-only");
    }
    std::string value;
    // The first access to the file: a non-database fails here, before anything is written.
    if ((rc = QueryText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'kv'", value)) != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    // A table of that name in another layout (not written by us) would fail every read and
    // write: the file is of no use as it is, and is left untouched to be moved aside.
    for (const char* sql : {kSelectSql, kUpsertSql, kDeleteSql})
    {
        if (value == "0")
        {
            break;
        }
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK)
        {
            return fail(SQLITE_CORRUPT, "its table of values has another layout (" + Message(db, rc) + ")");
        }
    }
    if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", value)) != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    if (value != "wal")
    {
        // Some file systems cannot share the WAL index; full synchronous commits in the
        // rollback journal are as safe, only slower.
        log.Warning(file.string() + ": WAL journal not available (journal mode " + value + ")");
    }
    if ((rc = QueryText(db, "PRAGMA synchronous=FULL", value)) != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    // The full check, not the quick one: only it finds keys out of order, which make a lookup
    // miss a value that is there, so a write would seem to succeed and never read back. A save
    // holds a few dozen keys; the check costs next to nothing.
    if ((rc = QueryText(db, "PRAGMA integrity_check", value)) != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    if (value != "ok")
    {
        return fail(SQLITE_CORRUPT, "integrity check failed: " + value);
    }
    // No declared type on `value`: the column keeps integers, reals and texts as given.
    if ((rc = QueryText(db,
                        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                        value)) != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    a.db = db;
    return a;
}

fs::path WithSuffix(const fs::path& p, const char* suffix)
{
    return fs::path(p.string() + suffix);
}

// Renames the database and its journal to "<file>.corrupt-<date>-<time>[-n]"; the shared-memory
// index is only a cache of the journal and is removed.
Result<fs::path> MoveAside(const fs::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path target;
    std::error_code ec;
    for (int n = 1;; ++n)
    {
        target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(target, ec)) && !fs::exists(WithSuffix(target, "-wal"), ec))
        {
            break;
        }
    }
    if (fs::exists(fs::symlink_status(file, ec)))
    {
        fs::rename(file, target, ec);
        if (ec)
        {
            return Result<fs::path>::Fail("cannot rename it to " + target.string() + ": " + ec.message());
        }
    }
    const fs::path wal = WithSuffix(file, "-wal");
    if (fs::exists(fs::symlink_status(wal, ec)))
    {
        fs::rename(wal, WithSuffix(target, "-wal"), ec);
        if (ec)
        {
            return Result<fs::path>::Fail("cannot rename its journal " + wal.string() + ": " + ec.message());
        }
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return Result<fs::path>::Ok(target);
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return stmt;
}

} // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file, Log& log)
{
    using R = Result<std::unique_ptr<SqliteStore>>;
    Attempt a = TryOpen(file, log);
    if (!a.db)
    {
        std::error_code ec;
        const bool present = fs::exists(fs::symlink_status(file, ec)) ||
                             fs::exists(fs::symlink_status(WithSuffix(file, "-wal"), ec));
        if (!present || !a.fileAtFault)
        {
            return R::Fail(file.string() + ": cannot open the save file: " + a.error);
        }
        Result<fs::path> moved = MoveAside(file);
        if (!moved)
        {
            return R::Fail(file.string() + ": cannot use the save file (" + a.error +
                           ") nor move it aside: " + moved.Error());
        }
        log.Error(file.string() + ": the save file cannot be used (" + a.error + "); moved it to " +
                  moved.Value().string() + " and started a fresh one");
        a = TryOpen(file, log);
        if (!a.db)
        {
            return R::Fail(file.string() + ": cannot create a fresh save file: " + a.error);
        }
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, log, a.db));
    if (!store->m_Select || !store->m_Upsert || !store->m_Delete)
    {
        return R::Fail(file.string() + ": cannot prepare the store's statements: " + sqlite3_errmsg(a.db));
    }
    return R::Ok(std::move(store));
}

SqliteStore::SqliteStore(std::filesystem::path path, Log& log, sqlite3* db)
    : m_Path(std::move(path)), m_Log(log), m_Db(db),
      m_Select(Prepare(db, kSelectSql)), m_Upsert(Prepare(db, kUpsertSql)), m_Delete(Prepare(db, kDeleteSql))
{
}

SqliteStore::~SqliteStore()
{
    sqlite3_finalize(m_Select);
    sqlite3_finalize(m_Upsert);
    sqlite3_finalize(m_Delete);
    sqlite3_close_v2(m_Db);
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::Entries() const
{
    std::vector<std::pair<std::string, StoreValue>> entries;
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(m_Db, "SELECT key FROM kv ORDER BY key", -1, &keys, nullptr) != SQLITE_OK)
    {
        m_Log.Error("cannot list the keys of " + m_Path.string() + ": " + sqlite3_errmsg(m_Db));
        return entries;
    }
    std::vector<std::string> names;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(keys)) == SQLITE_ROW)
    {
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(keys, 0)),
                           static_cast<std::size_t>(sqlite3_column_bytes(keys, 0)));
    }
    if (rc != SQLITE_DONE)
    {
        m_Log.Error("cannot list the keys of " + m_Path.string() + ": " + sqlite3_errmsg(m_Db));
    }
    sqlite3_finalize(keys);
    // Each value is read the one way Find reads it, so both agree on what a value is.
    for (std::string& name : names)
    {
        if (std::optional<StoreValue> value = Find(name))
        {
            entries.emplace_back(std::move(name), std::move(*value));
        }
    }
    return entries;
}

std::optional<StoreValue> SqliteStore::Find(std::string_view key) const
{
    sqlite3_reset(m_Select);
    sqlite3_bind_text(m_Select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_Select);
    std::optional<StoreValue> result;
    if (rc == SQLITE_ROW)
    {
        switch (sqlite3_column_type(m_Select, 0))
        {
        case SQLITE_INTEGER:
        {
            const sqlite3_int64 v = sqlite3_column_int64(m_Select, 0);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max())
            {
                result = StoreValue(static_cast<std::int32_t>(v));
            }
            break;
        }
        case SQLITE_FLOAT:
        {
            const double v = sqlite3_column_double(m_Select, 0);
            if (!std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))
            {
                result = StoreValue(static_cast<float>(v));
            }
            break;
        }
        case SQLITE_TEXT:
            result = StoreValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(m_Select, 0)),
                                            static_cast<std::size_t>(sqlite3_column_bytes(m_Select, 0))));
            break;
        default:
            break; // NULL or BLOB: written by nothing of ours
        }
    }
    else if (rc != SQLITE_DONE)
    {
        m_Log.Error(Failure("read", key).Error());
    }
    sqlite3_reset(m_Select);
    sqlite3_clear_bindings(m_Select);
    return result;
}

Status SqliteStore::Failure(std::string_view action, std::string_view key) const
{
    return Status::Fail("cannot " + std::string(action) + " \"" + std::string(key) + "\" in " +
                        m_Path.string() + ": " + sqlite3_errmsg(m_Db));
}

Status SqliteStore::WriteOne(std::string_view key, const StoreValue* value)
{
    sqlite3_stmt* stmt = value ? m_Upsert : m_Delete;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value)
    {
        if (const auto* i = std::get_if<std::int32_t>(value))
        {
            sqlite3_bind_int(stmt, 2, *i);
        }
        else if (const auto* f = std::get_if<float>(value))
        {
            sqlite3_bind_double(stmt, 2, static_cast<double>(*f));
        }
        else
        {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(stmt);
    Status status = rc == SQLITE_DONE ? Status::Ok() : Failure(value ? "save" : "delete", key);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return status;
}

Status SqliteStore::Set(std::string_view key, StoreValue value)
{
    return WriteOne(key, &value);
}

Status SqliteStore::Delete(std::string_view key)
{
    return WriteOne(key, nullptr);
}

bool SqliteStore::Exec(const char* sql)
{
    return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Status SqliteStore::Apply(const StoreBatch& batch)
{
    if (batch.Empty())
    {
        return Status::Ok();
    }
    if (!Exec("BEGIN IMMEDIATE"))
    {
        return Failure("begin a batch starting with", batch.Writes().front().key);
    }
    for (const StoreBatch::Write& w : batch.Writes())
    {
        Status s = WriteOne(w.key, w.value ? &*w.value : nullptr);
        if (!s)
        {
            Exec("ROLLBACK");
            return s;
        }
    }
    if (!Exec("COMMIT"))
    {
        Status s = Failure("commit a batch starting with", batch.Writes().front().key);
        Exec("ROLLBACK");
        return s;
    }
    return Status::Ok();
}

} // namespace engine
