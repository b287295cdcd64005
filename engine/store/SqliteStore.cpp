#include "engine/store/SqliteStore.h"

#include <cctype>
#include <cmath>
#include <cstdio>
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
    bool damaged = false; // moving the file aside may help
    SqliteOpenFault fault = SqliteOpenFault::None;
};

// Only a file that is not a database, or one whose pages or keys are broken, is the file's
// own fault. Read-only files, full disks, I/O errors, locks and files that cannot be opened
// are faults of the moment or of the system: a good save must never be moved for them.
bool Damaged(int rc)
{
    switch (rc & 0xff)
    {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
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

// Whether the database is ours: nothing in it but a `kv` table of our layout (or nothing at
// all, a file just created). Returns an SQLite error code, or SQLITE_OK with `foreign` set to
// what makes it someone else's (empty when ours) and `hasTable` when `kv` exists.
int CheckOwnership(sqlite3* db, std::string& foreign, bool& hasTable)
{
    foreign.clear();
    hasTable = false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", -1, &stmt,
        nullptr);
    if (rc != SQLITE_OK)
    {
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (type == "table" && name == "kv")
        {
            hasTable = true;
        }
        else if (foreign.empty())
        {
            foreign = "it holds the " + type + " \"" + name + "\"";
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
    {
        return rc;
    }
    if (!foreign.empty() || !hasTable)
    {
        return SQLITE_OK;
    }
    // Our layout: exactly the columns key (the primary key) and value.
    std::string columns;
    rc = sqlite3_prepare_v2(db, "SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('kv')",
                            -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
    {
        return rc;
    }
    if ((rc = sqlite3_step(stmt)) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
    {
        columns = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    {
        return rc;
    }
    if (columns != "key:1,value:0")
    {
        foreign = "its table \"kv\" has another layout (" + columns + ")";
    }
    return SQLITE_OK;
}

Attempt TryOpen(const fs::path& file, Log& log, bool create)
{
    Attempt a;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code, std::string message)
    {
        a.error = std::move(message);
        a.damaged = Damaged(code);
        a.fault = a.damaged ? SqliteOpenFault::None : SqliteOpenFault::Unwritable;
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
    // The first access to the file: a non-database fails here, before anything is written.
    std::string foreign;
    bool hasTable = false;
    if ((rc = CheckOwnership(db, foreign, hasTable)) != SQLITE_OK)
    {
        return fail(rc, Message(db, rc));
    }
    if (!foreign.empty())
    {
        fail(SQLITE_OK, "it is not a groundbreak save: " + foreign);
        a.fault = SqliteOpenFault::NotOurs;
        return a;
    }
    std::string value;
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
    if (!hasTable &&
        (rc = QueryText(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", value)) !=
            SQLITE_OK)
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

bool Present(const fs::path& file)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec)) ||
           fs::exists(fs::symlink_status(WithSuffix(file, "-wal"), ec));
}

// What a failed first open left behind: an empty file (and journal) that did not exist before.
void RemoveCreated(const fs::path& file)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    {
        const fs::path part = WithSuffix(file, suffix);
        if (fs::is_regular_file(fs::symlink_status(part, ec)))
        {
            fs::remove(part, ec);
        }
    }
}

// "file:" URI of a path, for opening options that only a URI can carry.
std::string FileUri(const fs::path& file)
{
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string())
    {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
        {
            uri += static_cast<char>(c);
        }
        else
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

} // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file, Log& log,
                                                       SqliteOpenFault* fault)
{
    using R = Result<std::unique_ptr<SqliteStore>>;
    SqliteOpenFault ignored = SqliteOpenFault::None;
    SqliteOpenFault& why = fault ? *fault : ignored;
    why = SqliteOpenFault::None;
    const bool existed = Present(file);
    std::error_code ec;
    const bool hadJournal = fs::exists(fs::symlink_status(WithSuffix(file, "-wal"), ec));
    const bool hadIndex = fs::exists(fs::symlink_status(WithSuffix(file, "-shm"), ec));
    Attempt a = TryOpen(file, log, !existed);
    if (!a.db && !existed)
    {
        RemoveCreated(file);
        return R::Fail(file.string() + ": cannot open the save file: " + a.error);
    }
    if (!a.db && !a.damaged)
    {
        // What the failed attempt added beside a good file goes again (an empty journal and
        // its index, on a full disk): with them gone the file can still be read untouched.
        if (!hadJournal && fs::file_size(WithSuffix(file, "-wal"), ec) == 0 && !ec)
        {
            fs::remove(WithSuffix(file, "-wal"), ec);
        }
        if (!hadIndex && !fs::exists(WithSuffix(file, "-wal"), ec))
        {
            fs::remove(WithSuffix(file, "-shm"), ec);
        }
        why = a.fault;
        return R::Fail(file.string() + ": cannot open the save file: " + a.error);
    }
    if (!a.db)
    {
        Result<fs::path> moved = MoveAside(file);
        if (!moved)
        {
            why = SqliteOpenFault::Unwritable;
            return R::Fail(file.string() + ": cannot use the save file (" + a.error +
                           ") nor move it aside: " + moved.Error());
        }
        log.Error(file.string() + ": the save file cannot be used (" + a.error + "); moved it to " +
                  moved.Value().string() + " and started a fresh one");
        a = TryOpen(file, log, true);
        if (!a.db)
        {
            RemoveCreated(file);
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

Result<std::vector<std::pair<std::string, StoreValue>>>
SqliteStore::ReadCopy(const std::filesystem::path& file)
{
    using Entries = std::vector<std::pair<std::string, StoreValue>>;
    using R = Result<Entries>;
    sqlite3* db = nullptr;
    int rc = fs::exists(WithSuffix(file, "-wal"))
                 ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
                 : SQLITE_OK;
    std::string error;
    auto check = [&]() -> int
    {
        if (rc != SQLITE_OK)
        {
            return rc;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        std::string foreign;
        bool hasTable = false;
        rc = CheckOwnership(db, foreign, hasTable);
        if (rc == SQLITE_OK && !foreign.empty())
        {
            error = "it is not a groundbreak save: " + foreign;
        }
        return rc;
    };
    // With no journal beside it (the last run closed cleanly) the file alone is the whole save
    // and is read as an unchanging one: nothing is created, not even the shared-memory index a
    // WAL database otherwise needs (which a read-only folder or a full disk cannot hold).
    // A journal left by a killed run must be read too: then the usual read-only open.
    if (!fs::exists(WithSuffix(file, "-wal")))
    {
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    check();
    if (rc != SQLITE_OK || !error.empty())
    {
        const std::string message =
            file.string() + ": cannot read the save file: " + (error.empty() ? Message(db, rc) : error);
        sqlite3_close_v2(db);
        return R::Fail(message);
    }
    Entries entries;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        if (std::optional<StoreValue> value = ReadColumn(stmt, 1))
        {
            entries.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))),
                                 std::move(*value));
        }
        rc = SQLITE_OK;
    }
    const std::string message = Message(db, rc);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    // A file with no table yet (created empty) holds no values: "no such table" is no error.
    if (rc != SQLITE_DONE && !(rc == SQLITE_ERROR && message.find("no such table") != std::string::npos))
    {
        return R::Fail(file.string() + ": cannot read the save file: " + message);
    }
    return R::Ok(std::move(entries));
}

SqliteStore::SqliteStore(std::filesystem::path path, Log& log, sqlite3* db)
    : m_Path(std::move(path)), m_Log(log), m_Db(db), m_Select(Prepare(db, kSelectSql)),
      m_Upsert(Prepare(db, kUpsertSql)), m_Delete(Prepare(db, kDeleteSql))
{
}

SqliteStore::~SqliteStore()
{
    sqlite3_finalize(m_Select);
    sqlite3_finalize(m_Upsert);
    sqlite3_finalize(m_Delete);
    sqlite3_close_v2(m_Db);
}

std::optional<StoreValue> SqliteStore::ReadColumn(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column))
    {
    case SQLITE_INTEGER:
    {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        {
            return StoreValue(static_cast<std::int32_t>(v));
        }
        return std::nullopt;
    }
    case SQLITE_FLOAT:
    {
        const double v = sqlite3_column_double(stmt, column);
        if (!std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))
        {
            return StoreValue(static_cast<float>(v));
        }
        return std::nullopt;
    }
    case SQLITE_TEXT:
        return StoreValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    default:
        return std::nullopt; // NULL or BLOB: written by nothing of ours
    }
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::Entries() const
{
    // One walk of the table in key order (the primary key is the table's own order), each
    // value read the one way Find reads it, so both agree on what a value is.
    std::vector<std::pair<std::string, StoreValue>> entries;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(m_Db, "SELECT key, value FROM kv ORDER BY key", -1, &rows, nullptr) != SQLITE_OK)
    {
        m_Log.Error("cannot list the keys of " + m_Path.string() + ": " + sqlite3_errmsg(m_Db));
        return entries;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW)
    {
        if (std::optional<StoreValue> value = ReadColumn(rows, 1))
        {
            entries.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(rows, 0))),
                                 std::move(*value));
        }
    }
    if (rc != SQLITE_DONE)
    {
        m_Log.Error("cannot list the keys of " + m_Path.string() + ": " + sqlite3_errmsg(m_Db));
    }
    sqlite3_finalize(rows);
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
        result = ReadColumn(m_Select, 0);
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
