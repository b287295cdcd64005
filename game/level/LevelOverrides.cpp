/*
 * Keeps one set of overrides per world: Of adds it when it is absent, while Find only looks and
 * changes nothing.
 */
#include "game/level/LevelOverrides.h"

#include "engine/scene/World.h"

LevelOverrides& LevelOverrides::Of(engine::World& world)
{
    if (auto* overrides = world.FindService<LevelOverrides>())
    {
        return *overrides;
    }
    return world.EmplaceService<LevelOverrides>();
}

const LevelOverrides* LevelOverrides::Find(const engine::World& world)
{
    return world.FindService<LevelOverrides>();
}
