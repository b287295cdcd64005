#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/pool/PoolResettable.h"
#include "engine/scene/Component.h"
#include "game/battle/GroundState.h"
#include "game/battle/IDamageable.h"

#include <cstdint>
#include <memory>

namespace engine
{
class Collider;
class SceneObject;
} // namespace engine

class BattlegroundManager;
class IBuildMaterial;
class InventoryItemDataSO;

/// One ground tile's game state: owner, health, walkability and the bricks of a rebuild.
/// Whole → Damaged → Destroyed by damage; Destroyed → Whole when the last required brick lands,
/// under that brick's owner. A destroyed tile keeps its owner (and its place in that side's
/// ledger) until someone rebuilds it; its volume becomes a pass-through trigger meanwhile.
/// The navigation surface gets a hole under a destroyed tile and loses it on the rebuild.
/// Every change is announced on GroundStateChangedEvent; ownership changes and destructions
/// go to the battleground manager. Ownership: a component of a pooled tile copy; the owner
/// and the manager are weak references.
class Ground : public engine::Component, public IDamageable, public engine::PoolResettable
{
public:
    // Authored on the tile template.
    std::int32_t m_RequiredBricksToBuildGround = 3;                     ///< bricks a rebuild costs
    std::shared_ptr<InventoryItemDataSO> m_RequiredInventoryItemDataSO; ///< the item kind builders spend
    engine::Handle<engine::Collider> m_WalkableVolume; ///< solid while walkable, trigger while destroyed
    std::int32_t m_MaxHealth = 100;                    ///< health of a whole tile

    /// State notices; handlers subscribe when enabled and leave when disabled.
    engine::Signal<GroundState> GroundStateChangedEvent;
    /// Raised for each brick a destroyed tile counts, the last one included (before Built).
    engine::Signal<> BrickLandedEvent;

    /// The side that owns the tile (kept while destroyed), or null.
    engine::SceneObject* CurrentOwner() const { return m_CurrentOwner.Get(); }
    /// True while the tile stands.
    bool IsWalkable() const { return m_IsWalkable; }
    /// Health left; may be negative after the killing blow.
    std::int32_t Health() const { return m_Health; }
    /// Health of a whole tile.
    std::int32_t MaxHealth() const { return m_MaxHealth; }
    /// The item kind builders spend on this tile.
    const std::shared_ptr<InventoryItemDataSO>& RequiredInventoryItemToBuild() const
    {
        return m_RequiredInventoryItemDataSO;
    }
    /// Bricks already sent to the tile (not necessarily landed).
    std::int32_t CurrentBricks() const { return m_CurrentBricks; }
    /// Bricks that have landed on the tile.
    std::int32_t CollectedBricksVisualCount() const { return m_CollectedBricksVisualCount; }

    /// True while fewer bricks are committed than a rebuild needs.
    bool IsBrickNeeded() const { return m_CurrentBricks < m_RequiredBricksToBuildGround; }
    /// Commits `amount` more bricks to the rebuild (no bound).
    void CollectBricks(std::int32_t amount) { m_CurrentBricks += amount; }
    /// A brick landed: counts it, and the last required one makes the tile whole under the
    /// brick's owner. A tile that still stands ignores it.
    void BuildGround(const IBuildMaterial& brick);
    /// Damage from a bomb or a cannonball; ignored while destroyed.
    void TakeDamage(std::int32_t damageValue) override;
    /// Hands the tile to `newOwner`, moving it between the ledgers, and takes it off the
    /// empty-grounds list.
    void SetOwner(engine::SceneObject* newOwner);
    /// Makes the tile whole (walkable, full health, solid, brick counters full); no notice.
    void ResetGround();

    void Awake() override;
    /// A tile back in the pool forgets its owner and stands whole again.
    void OnPoolReset() override;

private:
    void SetVolumeTrigger(bool trigger);
    void SetNavigationHole(bool hole);
    BattlegroundManager* Manager() const;
    void Notify(GroundState state); // the tile's listeners, then the battleground's

    engine::Handle<engine::SceneObject> m_CurrentOwner;
    std::int32_t m_Health = 100;
    std::int32_t m_CurrentBricks = 0;
    std::int32_t m_CollectedBricksVisualCount = 0;
    bool m_IsWalkable = true;
};
