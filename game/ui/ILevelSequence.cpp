/*
 * Looks the level sequence up by its interface, so callers need not name the component class
 * behind it.
 */
#include "game/ui/ILevelSequence.h"

#include "engine/scene/World.h"

namespace GameFlow
{

ILevelSequence* ILevelSequence::Find(const engine::World& world)
{
    return world.FindComponent<ILevelSequence>();
}

} // namespace GameFlow
