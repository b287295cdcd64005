#include "game/battle/PlayedLevel.h"

#include "engine/scene/World.h"

PlayedLevel* PlayedLevel::Find(const engine::World& world)
{
    return world.FindComponent<PlayedLevel>(true);
}
