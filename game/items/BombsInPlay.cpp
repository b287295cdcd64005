/*
 * Keeps a per-world list of dropped bombs as weak handles. Of creates the list when there is none,
 * ready for adding; Find only looks, so a bomb being disabled does not create one.
 */
#include "game/items/BombsInPlay.h"

#include "engine/scene/World.h"
#include "game/items/Bomb.h"

#include <algorithm>

BombsInPlay& BombsInPlay::Of(engine::World& world)
{
    if (BombsInPlay* list = world.FindService<BombsInPlay>())
    {
        return *list;
    }
    return world.EmplaceService<BombsInPlay>();
}

BombsInPlay* BombsInPlay::Find(engine::World& world)
{
    return world.FindService<BombsInPlay>();
}

void BombsInPlay::Add(Bomb& bomb)
{
    const engine::Handle<Bomb> handle(&bomb);
    // A bomb already listed keeps its first place; the search is linear.
    if (std::find(m_Bombs.begin(), m_Bombs.end(), handle) == m_Bombs.end())
    {
        m_Bombs.push_back(handle);
    }
}

void BombsInPlay::Remove(const Bomb& bomb)
{
    // Gone bombs leave empty handles: they go with the next removal.
    m_Bombs.erase(std::remove_if(m_Bombs.begin(), m_Bombs.end(),
                                 [&](const engine::Handle<Bomb>& h) { return !h || h.Get() == &bomb; }),
                  m_Bombs.end());
}
