#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine
{
class Random;
class SceneObject;
class World;
} // namespace engine

class BattleWalkMap;
class Cannon;

/// The bot's thumb on the aim stick in a battle with a cannon: the cannon lobs a ball at
/// whatever ground lies under the crosshair, the bot's own tiles included, so the crosshair is
/// kept on one of the other side's standing tiles — the one nearest the bot's side, where the
/// holes are quickest to claim with bricks — and moved to the next when that one breaks. It
/// aims a little beyond the tile, since a ball coming down the flat arc touches the ground
/// short of the point aimed at; the less skilled the bot, the further its aim strays. Moves the
/// crosshair only through the gamepad's aim stick. Ownership: a value borrowing the world;
/// the cannon is a weak handle found again for each battle.
class CrosshairAim
{
public:
    /// An aim for the player's side of `world`; `skill` as the bot's.
    CrosshairAim(engine::World& world, float skill);

    /// Looks for the battle's cannon again (call when a new battle is laid out).
    void Reset();
    /// Steers the crosshair toward this look's target tile (nothing without a cannon and a
    /// crosshair); `self` and `enemy` are the two sides, `random` the bot's own draws.
    void Aim(const BattleWalkMap& map, const engine::SceneObject& self, const engine::SceneObject* enemy,
             engine::Random& random);
    /// Centres the aim stick.
    void Release();

private:
    std::int32_t PickTarget(const BattleWalkMap& map, const engine::SceneObject& self,
                            const engine::SceneObject* enemy) const;
    engine::Vector3 AimPoint(const BattleWalkMap& map, std::int32_t cell) const;

    engine::World& m_World;
    float m_Skill = 0.75f;
    engine::Handle<Cannon> m_Cannon;
    bool m_Searched = false;
    std::int32_t m_Target = -1;
    engine::Vector3 m_Stray; // the aim's error for the current target (world units)
    engine::Vector2 m_Stick; // the aim stick as last set
    bool m_Holding = false;
};
