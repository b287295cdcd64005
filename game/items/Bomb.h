#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Task.h"
#include "game/items/ItemObject.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Collider;
} // namespace engine

/// A bomb: picking it up lights its fuse notice and gives it the owner's blast radius (when
/// above 0); dropped, it jumps to the target (power 1, 0.5 s), waits its fuse, then explodes:
/// it damages every tile in reach that its owner does not own by the full damage, pushes
/// nearby bodies away and goes back to the pool. Ownership: a component of a pooled copy.
class Bomb : public ItemObject
{
public:
    float m_WaitDurationToExploade = 1.5f; ///< fuse from landing to explosion (seconds)
    std::int32_t m_DamageValue = 55;       ///< damage to each tile in reach
    float m_DamageRadius = 2.0f; ///< blast radius (world units); the owner's on pick-up when above 0

    /// Raised when the bomb explodes.
    engine::Signal<> ExplodedEvent;
    /// Raised when a character picks the bomb up.
    engine::Signal<> OnBompPickedUp;
    /// Raised when the dropped bomb lands and its fuse starts counting down.
    engine::Signal<> FuseLitEvent;

    /// Counts the bomb, raises OnBompPickedUp and takes the owner's blast radius.
    void OnHandlePickupItem(InventorySystem& inventorySystem) override;
    /// Leaves the stack and jumps to the target (power 1, 0.5 s); listed among the bombs in play
    /// until it is gone.
    void OnHandleDropFromStack(engine::Vector3 targetDropPosition) override;
    /// Leaves the bombs in play.
    void OnDisable() override;

    static constexpr float kExplosionForce = 600.0f; ///< strength of the push on nearby bodies

    /// Makes room for the blast's queries (each pooled copy once, not per explosion).
    /// Makes room for a blast's hits when the copy is made (pools make them while loading).
    Bomb() { m_Hits.reserve(64); }

protected:
    /// Starts the fuse.
    void ItemReachedDropPosition() override;

private:
    engine::Task Explode();

    std::vector<engine::Collider*> m_Hits;
};
