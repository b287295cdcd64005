/*
 * Ties an item's pick-up to an inventory and its drop to a tweened jump whose end triggers the
 * landing action. A drop runs from OnHandleDropFromStack through JumpTo to
 * ItemReachedDropPosition, which subclasses may override.
 */
#include "game/items/ItemObject.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/items/InventorySystem.h"

void ItemObject::OnHandlePickupItem(InventorySystem& inventorySystem)
{
    inventorySystem.Add(m_InventoryItemDataSO);
    owner = &inventorySystem.GetSceneObject();
}

void ItemObject::OnHandleDropFromStack(engine::Vector3 targetDropPosition)
{
    JumpTo(targetDropPosition, 2.0f, 0.3f);
}

void ItemObject::ItemReachedDropPosition()
{
    ReturnToPool();
}

void ItemObject::JumpTo(engine::Vector3 target, float power, float seconds)
{
    // The target is in world space, so the item must leave its parent before the jump starts.
    GetTransform().SetParent(nullptr, true);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // An item taken off the stack before it reached its slot is still being flown there.
    tweens.KillTweensOf(GetSceneObject());
    // Must follow the kill above, which would otherwise end this jump too.
    const engine::TweenHandle jump = tweens.Jump(GetSceneObject(), target, power, 1, seconds);
    tweens.OnComplete<&ItemObject::OnJumpComplete>(jump, this);
}

void ItemObject::ReturnToPool()
{
    engine::ObjectPool::Of(GetWorld()).Despawn(GetSceneObject());
}
