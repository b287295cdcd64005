#include "engine/store/StoreService.h"

#include "engine/scene/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine
{

StoreService& StoreService::Of(World& world)
{
    if (StoreService* existing = world.FindService<StoreService>())
    {
        return *existing;
    }
    return world.EmplaceService<StoreService>(std::make_unique<MemoryStore>());
}

StoreService& StoreService::OpenPersistent(World& world, const StoreOptions& options)
{
    StoreService& service = Of(world);
    Log& log = world.GetLog();
    auto fallBack = [&](const std::string& why) -> StoreService&
    {
        log.Error(why + "; progress will not be saved this run");
        service.SetStore(std::make_unique<MemoryStore>());
        service.m_Persistent = false;
        return service;
    };
    Result<std::filesystem::path> dir = DataDirectory::Resolve(options.dataDirectory);
    if (!dir)
    {
        return fallBack(dir.Error());
    }
    if (Status ready = DataDirectory::Prepare(dir.Value()); !ready)
    {
        return fallBack(ready.Error());
    }
    Result<std::unique_ptr<SqliteStore>> store = SqliteStore::Open(dir.Value() / options.fileName, log);
    if (!store)
    {
        return fallBack(store.Error());
    }
    service.SetStore(std::move(store.Value()));
    service.m_Persistent = true;
    return service;
}

} // namespace engine
