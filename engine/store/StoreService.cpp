/*
 * Chooses the key-value store a world plays on and records what becomes of its changes.
 * OpenPersistent tries the save file first, then numbered neighbours while the name belongs to
 * another program's database, and otherwise falls back to saved values copied into memory or to an
 * empty memory store. Its outcomes go through UseFile, UseCopy or UseMemory, which swap the store
 * and set the three state flags together, so the flags match the store in place.
 */
#include "engine/store/StoreService.h"

#include "engine/scene/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine
{

// A service created here leaves all three flags false: nobody has asked for saving yet, so
// LosesChanges() reports no loss.
StoreService& StoreService::Of(World& world)
{
    if (StoreService* existing = world.FindService<StoreService>())
    {
        return *existing;
    }
    return world.EmplaceService<StoreService>(std::make_unique<MemoryStore>());
}

StoreService& StoreService::UseFile(std::unique_ptr<KeyValueStore> store)
{
    // This destroys the previous store, so a reference obtained from Store() before the switch
    // must not be used afterwards.
    SetStore(std::move(store));
    m_Persistent = true;
    m_KeepsChanges = true;
    m_LosesChanges = false;
    return *this;
}

StoreService& StoreService::UseMemory(World& world, const std::string& why)
{
    world.GetLog().Error(why + "; progress will not be saved this run");
    SetStore(std::make_unique<MemoryStore>());
    m_Persistent = false;
    m_KeepsChanges = false;
    m_LosesChanges = true;
    return *this;
}

StoreService& StoreService::UseCopy(World& world, const std::filesystem::path& file, const std::string& why)
{
    Result<std::vector<std::pair<std::string, StoreValue>>> copy = SqliteStore::ReadCopy(file);
    if (!copy)
    {
        // UseMemory logs both reasons as one error, which is why nothing is logged before this
        // point.
        return UseMemory(world,
                         why + "; nor can it be read (" + copy.Error() + "); the file is left untouched");
    }
    world.GetLog().Error(why + "; playing with the saved values, but progress will not be saved this run");
    SetStore(std::make_unique<MemoryStore>(copy.Value(), file.string() + " (read-only)"));
    m_Persistent = true;
    m_KeepsChanges = false;
    m_LosesChanges = true;
    return *this;
}

namespace
{

// Where the saves go when the file of the usual name is another program's: the first of
// "<stem>-2<ext>" … that is absent or ours.
constexpr int kAlternatives = 9;

std::filesystem::path Alternative(const std::filesystem::path& file, int n)
{
    return file.parent_path() / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
}

} // namespace

StoreService& StoreService::OpenPersistent(World& world, const StoreOptions& options)
{
    StoreService& service = Of(world);
    Log& log = world.GetLog();
    Result<std::filesystem::path> dir = DataDirectory::Resolve(options.dataDirectory);
    if (!dir)
    {
        return service.UseMemory(world, dir.Error());
    }
    const std::filesystem::path file = dir.Value() / options.fileName;
    if (Status ready = DataDirectory::Prepare(dir.Value()); !ready)
    {
        // A directory that cannot be prepared may still hold a readable save. With the error_code
        // overload a failed check counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
        {
            return service.UseCopy(world, file, ready.Error());
        }
        return service.UseMemory(world, ready.Error());
    }
    std::filesystem::path target = file;
    // The first pass tries the usual name, later ones "-2" to "-9". If "-9" is foreign too, n is
    // 10, above kAlternatives, and the run plays from memory.
    for (int n = 2;; ++n)
    {
        SqliteOpenFault fault = SqliteOpenFault::None;
        Result<std::unique_ptr<SqliteStore>> store = SqliteStore::Open(target, log, &fault);
        if (store)
        {
            if (target != file)
            {
                log.Warning(file.string() +
                            " is another program's database; it is left as it is, and the saves "
                            "are kept in " +
                            target.string());
            }
            return service.UseFile(std::move(store.Value()));
        }
        if (fault == SqliteOpenFault::Unwritable)
        {
            // The copy comes from target, not file, because after a change of name the saves are
            // in the numbered file.
            return service.UseCopy(world, target, store.Error());
        }
        if (fault != SqliteOpenFault::NotOurs || n > kAlternatives)
        {
            return service.UseMemory(world, store.Error());
        }
        target = Alternative(file, n);
    }
}

} // namespace engine
