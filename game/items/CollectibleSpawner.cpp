/*
 * Fills a lattice of local points with pooled items, one per interval. Start computes the points,
 * SetOwner picks the template, and Update calls SpawnOne while fewer items lie here than there are
 * points. The length of m_CollectiblesGO is both the fill level and the index of the next point,
 * and RemoveFromStack lowers it.
 */
#include "game/items/CollectibleSpawner.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/GameTime.h"
#include "game/battle/IBattleCharacter.h"
#include "game/data/PlayerDataSO.h"
#include "game/items/ItemObject.h"

#include <limits>

namespace
{

// The prefab named by `ref` when its items are of kind `kind`, else null.
const engine::Prefab* TemplateOfKind(engine::World& world, const engine::PrefabRef& ref,
                                     const InventoryItemDataSO* kind)
{
    const engine::Prefab* prefab = ref.Find(world);
    if (!prefab)
    {
        return nullptr;
    }
    // Kinds are compared by pointer, so the template must refer to the very same data object as
    // the spawner.
    const auto* item = engine::PrefabLibrary::Of(world).GetTemplateObject(*prefab).GetComponent<ItemObject>();
    return item && item->InventoryItemDataSO().get() == kind ? prefab : nullptr;
}

} // namespace

void CollectibleSpawner::Start()
{
    GenerateSpawnPoints();
}

void CollectibleSpawner::GenerateSpawnPoints()
{
    m_SpawnPoints.clear();
    if (m_GridSizeX < 1 || m_GridSizez < 1 || m_MaxStackHeight < 1)
    {
        return;
    }
    const std::int32_t count = m_GridSizeX * m_GridSizez * m_MaxStackHeight;
    m_SpawnPoints.reserve(static_cast<std::size_t>(count));
    m_CollectiblesGO.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n)
    {
        // Splits n into z, x and layer. With 4 points each way, n = 27 gives k = 3, i = 6 % 4 = 2
        // and a = 27 / 16 = 1: fourth along z, third along x, second layer.
        const std::int32_t k = n % m_GridSizez;
        const std::int32_t i = (n / m_GridSizez) % m_GridSizeX;
        const std::int32_t a = n / (m_GridSizez * m_GridSizeX);
        m_SpawnPoints.emplace_back(spawnAreaMin.x + static_cast<float>(i) * m_SpacingX,
                                   spawnAreaMin.y + static_cast<float>(a) * m_SpacingY,
                                   spawnAreaMin.z + static_cast<float>(k) * m_SpacingZ);
    }
}

void CollectibleSpawner::Update()
{
    const double now = Time().TimeAsDouble();
    // m_NextSpawnTime starts at 0, so the first update is already due.
    if (now < m_NextSpawnTime)
    {
        return;
    }
    if (m_CollectiblesGO.size() < m_SpawnPoints.size())
    {
        SpawnOne();
    }
    // Counted from now, so a long frame causes no burst of spawns; it moves on even when the
    // lattice is full. A rate of 2 gives 0.5 s, a rate of 0 an infinite time that is never
    // reached.
    m_NextSpawnTime = m_SpawnRate > 0.0f ? now + 1.0 / static_cast<double>(m_SpawnRate)
                                         : std::numeric_limits<double>::infinity();
}

void CollectibleSpawner::SpawnOne()
{
    // Before an owner is set (and without an authored template) there is nothing to spawn.
    if (!m_CollectibleTemplate)
    {
        return;
    }
    const engine::Vector3 point = m_SpawnPoints[m_CollectiblesGO.size()];
    engine::SceneObject& item = engine::ObjectPool::Of(GetWorld())
                                    .Spawn(*m_CollectibleTemplate, GetTransform().TransformPoint(point),
                                           GetTransform().GetRotation(), &GetTransform());
    // Spawn takes a world pose; setting the local one puts the item exactly on its point, aligned
    // with the spawner.
    item.GetTransform().SetLocalPositionAndRotation(point, engine::Quaternion::Identity());
    m_CollectiblesGO.emplace_back(&item);
}

engine::SceneObject* CollectibleSpawner::GetSpawnedCollectible() const
{
    return m_CollectiblesGO.empty() ? nullptr : m_CollectiblesGO.back().Get();
}

void CollectibleSpawner::RemoveFromStack(engine::SceneObject& collectibleGO)
{
    for (auto it = m_CollectiblesGO.begin(); it != m_CollectiblesGO.end(); ++it)
    {
        if (it->Get() == &collectibleGO)
        {
            m_CollectiblesGO.erase(it);
            break;
        }
    }
    collectibleGO.GetTransform().SetParent(nullptr, true);
}

void CollectibleSpawner::SetOwner(engine::SceneObject& owner)
{
    m_Owner = &owner;
    const IBattleCharacter* character = owner.GetComponent<IBattleCharacter>();
    const PlayerDataSO* data = character ? character->GetPlayerDataSO().get() : nullptr;
    if (!data)
    {
        return;
    }
    engine::World& world = GetWorld();
    // The bomb template is tried first; when neither is of this kind the old template stays, and
    // items already lying here are not replaced.
    if (const engine::Prefab* bomb = TemplateOfKind(world, data->BombTemplate, m_SpawnerItemDataSO.get()))
    {
        m_CollectibleTemplate = bomb;
    }
    else if (const engine::Prefab* brick =
                 TemplateOfKind(world, data->BrickTemplate, m_SpawnerItemDataSO.get()))
    {
        m_CollectibleTemplate = brick;
    }
}
