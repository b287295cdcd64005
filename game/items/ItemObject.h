#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "game/battle/IBuildMaterial.h"
#include "game/items/IStackable.h"

#include <memory>

namespace engine
{
class SceneObject;
} // namespace engine

class InventoryItemDataSO;
class InventorySystem;

/// A collectible item (brick or bomb): picked up into a character's inventory, which makes
/// that character its owner; carried on a stack; dropped by jumping to a target (power 2,
/// 0.3 s) and, on landing, returned to the object pool. Subclasses act at the landing. Items
/// are pooled, so the owner stays from the last pick-up until the next. Ownership: a component
/// of a pooled copy; the owner is a weak reference.
class ItemObject : public engine::Component, public IStackable, public IBuildMaterial
{
public:
    std::shared_ptr<::InventoryItemDataSO> m_InventoryItemDataSO; ///< the item's kind (on the template)

    /// The item's kind.
    const std::shared_ptr<::InventoryItemDataSO>& InventoryItemDataSO() const
    {
        return m_InventoryItemDataSO;
    }
    /// The character that picked it up last, or null.
    engine::SceneObject* Owner() const { return owner.Get(); }

    /// Counts the item in `inventorySystem` and takes its character as owner.
    virtual void OnHandlePickupItem(InventorySystem& inventorySystem);
    /// Does nothing.
    void GoToStack() override {}
    /// Leaves the stack and jumps to `targetDropPosition` (world).
    void OnHandleDropFromStack(engine::Vector3 targetDropPosition) override;
    /// The owner, for the tile a brick lands on.
    engine::SceneObject* GetMaterialOwner() const override { return owner.Get(); }

protected:
    /// The drop jump ended: act at the target. By default the item goes back to the pool.
    virtual void ItemReachedDropPosition();
    /// Detaches the item and jumps it to `target` with `power` in `seconds`; the landing calls
    /// ItemReachedDropPosition.
    void JumpTo(engine::Vector3 target, float power, float seconds);
    /// Hands the item back to the object pool now.
    void ReturnToPool();

private:
    void OnJumpComplete() { ItemReachedDropPosition(); }

    engine::Handle<engine::SceneObject> owner;
};
