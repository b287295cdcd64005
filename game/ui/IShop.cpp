/*
 * Finds the shop by its interface, searching the world anew on each call.
 */
#include "game/ui/IShop.h"

#include "engine/scene/World.h"

namespace GameFlow
{

IShop* IShop::Find(const engine::World& world)
{
    return world.FindComponent<IShop>();
}

} // namespace GameFlow
