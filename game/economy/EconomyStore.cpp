/*
 * Routes the economy's reads and writes to the save manager if the world has one, and to the
 * world's store if not. The manager is looked up on each call, so callers need not care whether it
 * exists yet.
 */
#include "game/economy/EconomyStore.h"

#include "engine/scene/World.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/save/SaveManager.h"

#include <string>

std::int32_t EconomyStore::LevelProgress(engine::World& world)
{
    const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(world);
    return save ? save->LevelProgress() : ReadInt(world, GameFlow::SaveManager::kLevelProgress, 0);
}

std::int32_t EconomyStore::Currency(engine::World& world)
{
    const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(world);
    return save ? save->Currency() : ReadInt(world, GameFlow::SaveManager::kCurrency, 0);
}

std::int32_t EconomyStore::ReadInt(engine::World& world, std::string_view key, std::int32_t absent)
{
    return engine::StoreService::Of(world).Store().GetInt(key, absent);
}

void EconomyStore::Apply(engine::World& world, const engine::StoreBatch& batch, std::string_view what)
{
    // Through the save manager, so that a won match's staged gold is stored first, with it.
    if (GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(world))
    {
        (void)save->Commit(batch, what);
        return;
    }
    // Only this direct path logs here; the one above hands `what` to the save manager.
    if (const engine::Status s = engine::StoreService::Of(world).Store().Apply(batch); !s)
    {
        world.GetLog().Error(std::string(what) + " not stored: " + s.Error());
    }
}

void EconomyStore::ApplyWin(engine::World& world, const engine::StoreBatch& batch, std::string_view what)
{
    GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(world);
    // Staging only makes sense when someone will store the win later. Without a win saver the
    // batch is applied now, so the gold does not wait in memory.
    if (save && save->HasWinSaver())
    {
        save->Stage(batch);
        return;
    }
    Apply(world, batch, what);
}
