#pragma once

#include "engine/core/Handle.h"
#include "game/items/ItemObject.h"

#include <vector>

namespace engine
{
class Collider;
} // namespace engine

/// A brick: its collision volume is off while it lies at a spawner or rides a stack and on
/// from the throw; on landing every tile within 0.1 units of it counts it toward a rebuild
/// (the last one required makes the tile the thrower's), and the brick goes back to the pool.
class Brick : public ItemObject
{
public:
    /// Finds the brick's collision volume.
    /// Makes room for a landing's hits when the copy is made (pools make them while loading).
    Brick() { m_Hits.reserve(8); }
    void Awake() override;
    /// A brick handed out by the pool starts with its volume off.
    void OnEnable() override;
    /// Jumps to the target with the volume on.
    void OnHandleDropFromStack(engine::Vector3 targetDropPosition) override;

    static constexpr float kLandingRadius = 0.1f; ///< reach of the landing test (world units)

protected:
    void ItemReachedDropPosition() override;

private:
    void SetVolumeEnabled(bool enabled);

    engine::Handle<engine::Collider> m_CollisionVolume;
    std::vector<engine::Collider*> m_Hits;
};
