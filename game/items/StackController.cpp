/*
 * Computes a lattice of local slot positions on start and keeps a last-in, first-out list of
 * handles to the items flown into them. An item's place in that list is its slot number, so adding
 * and removing only at the end never shifts the others. Dropping is left to the item itself
 * through IStackable.
 */
#include "game/items/StackController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/items/IStackable.h"

void StackController::Start()
{
    GenerateItemPositions();
}

std::int32_t StackController::GetSlotCount() const
{
    const std::int64_t count = static_cast<std::int64_t>(m_GridSizeX) * m_GridSizeZ * m_MaxStackHeight;
    return (m_GridSizeX < 1 || m_GridSizeZ < 1 || m_MaxStackHeight < 1) ? 0
                                                                        : static_cast<std::int32_t>(count);
}

engine::Vector3 StackController::GetSlotPosition(std::int32_t index) const
{
    // Both values are divisors below; m_GridSizeX is not, so it needs no check here.
    if (m_GridSizeZ < 1 || m_MaxStackHeight < 1)
    {
        return spawnAreaMin;
    }
    // Height varies fastest, then z, then x. In a 4×4×4 lattice index 23 gives k = 3, j = 1, a =
    // 1, and index 64 gives a = 4, one row past the last.
    const std::int32_t k = index % m_MaxStackHeight;
    const std::int32_t j = (index / m_MaxStackHeight) % m_GridSizeZ;
    const std::int32_t a = index / (m_MaxStackHeight * m_GridSizeZ);
    return {spawnAreaMin.x + static_cast<float>(a) * m_SpacingX,
            spawnAreaMin.y + static_cast<float>(k) * m_SpacingY,
            spawnAreaMin.z + static_cast<float>(j) * m_SpacingZ};
}

void StackController::GenerateItemPositions()
{
    m_SpawnPoints.clear();
    const std::int32_t count = GetSlotCount();
    m_SpawnPoints.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n)
    {
        m_SpawnPoints.push_back(GetSlotPosition(n));
    }
    m_StackedItem.reserve(static_cast<std::size_t>(count));
}

void StackController::AddToStack(engine::SceneObject& item)
{
    m_StackedItem.emplace_back(&item);
    item.GetTransform().SetParent(&GetTransform(), true);
    const auto slot = static_cast<std::int32_t>(m_StackedItem.size()) - 1;
    // The list already includes the new item, hence the minus one above. The computed fallback
    // also serves items added before Start has filled the slot list.
    const engine::Vector3 target = static_cast<std::size_t>(slot) < m_SpawnPoints.size()
                                       ? m_SpawnPoints[static_cast<std::size_t>(slot)]
                                       : GetSlotPosition(slot);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.MoveLocalAtSpeed(item, target, kMoveSpeed);
    tweens.RotateLocal(item, engine::Quaternion::Identity(), kTurnSeconds);
}

void StackController::RemoveFromStack(engine::Vector3 dropTargetPosition)
{
    if (m_StackedItem.empty())
    {
        return;
    }
    engine::SceneObject* item = m_StackedItem.back().Get();
    m_StackedItem.pop_back();
    // The handle may no longer resolve to an object; its entry is already popped, so it cannot
    // block the items beneath.
    if (!item)
    {
        return;
    }
    if (IStackable* stackable = item->GetComponent<IStackable>())
    {
        stackable->OnHandleDropFromStack(dropTargetPosition);
    }
}
