#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/WorldService.h"

#include <vector>

namespace engine
{
class World;
} // namespace engine

class Bomb;

/// The bombs dropped and not yet gone: from leaving a stack until the pool takes them back
/// (they are lit all that time). Lets a player who looks out for bombs read this short list
/// instead of every object of the battle. Ownership: a world service; weak handles only.
class BombsInPlay : public engine::WorldService
{
public:
    BombsInPlay() { m_Bombs.reserve(32); }

    /// The list of `world`, added on first use.
    static BombsInPlay& Of(engine::World& world);
    /// The list of `world`, or null when no bomb was ever dropped there.
    static BombsInPlay* Find(engine::World& world);

    /// Lists a dropped bomb (once).
    void Add(Bomb& bomb);
    /// Takes a bomb off the list.
    void Remove(const Bomb& bomb);
    /// The bombs in play, in the order they were dropped (handles of destroyed ones are empty).
    const std::vector<engine::Handle<Bomb>>& Bombs() const { return m_Bombs; }

private:
    std::vector<engine::Handle<Bomb>> m_Bombs;
};
