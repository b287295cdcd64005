#pragma once

#include <cstdint>
#include <vector>

namespace engine
{
class World;
} // namespace engine

class Ground;

/// The state of a match that a replay must reproduce, as one 64-bit hash: the clocks (frame,
/// game time) and the world's random state; every tile in hierarchy order (owner, health,
/// standing or not, bricks sent and landed); both characters (active, position, rotation, each
/// item kind's count); the countdown (time left, running) and whether a match is on; the screen
/// shown and the saved progress and gold. Anything absent (no battle loaded yet) adds nothing. Ownership: a
/// value; keeps a reusable list of tiles so hashing every frame allocates nothing once it has seen the field.
class MatchStateHash
{
public:
    /// The hash of `world` now.
    std::uint64_t Compute(engine::World& world);

private:
    std::vector<Ground*> m_Tiles;
};
