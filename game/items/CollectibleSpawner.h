#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class Prefab;
class SceneObject;
} // namespace engine

class InventoryItemDataSO;

/// Produces one item kind into a fixed lattice of points (a layer row by row, z first, then
/// the next layer up) at a steady rate, from its first frame on, until the lattice is full;
/// taking the top item frees its point for the next spawn. Only its owner collects from it,
/// and the owner's side decides the item's look (its brick or bomb template of the kind).
/// Items lying here are children of the spawner. Ownership: a component; the items are pooled
/// copies it refers to, the template a prefab of the world's library.
class CollectibleSpawner : public engine::Component
{
public:
    const engine::Prefab* m_CollectibleTemplate = nullptr;    ///< the item spawned (set by SetOwner)
    std::shared_ptr<InventoryItemDataSO> m_SpawnerItemDataSO; ///< the kind this spawner produces
    float m_SpawnRate = 0.0f;          ///< items per second (above 0; 0 spawns the first item only)
    std::int32_t m_GridSizeX = 4;      ///< points per row along local x
    std::int32_t m_GridSizez = 4;      ///< points per row along local z
    std::int32_t m_MaxStackHeight = 4; ///< layers
    float m_SpacingX = 1.0f;           ///< distance between points along x
    float m_SpacingY = 1.0f;           ///< distance between layers
    float m_SpacingZ = 1.0f;           ///< distance between points along z
    engine::Vector3 spawnAreaMin;      ///< local position of point 0

    /// The owning character, or null.
    engine::SceneObject* Owner() const { return m_Owner.Get(); }
    /// Makes `owner` the owner and takes its side's template of this spawner's kind.
    void SetOwner(engine::SceneObject& owner);
    /// The top (last spawned) item, or null when none lies here.
    engine::SceneObject* GetSpawnedCollectible() const;
    /// Forgets `collectibleGO` and detaches it, keeping its world pose.
    void RemoveFromStack(engine::SceneObject& collectibleGO);
    /// The items lying here, in spawn order.
    const std::vector<engine::Handle<engine::SceneObject>>& Collectibles() const { return m_CollectiblesGO; }
    /// The point positions (local space), computed on start.
    const std::vector<engine::Vector3>& SpawnPoints() const { return m_SpawnPoints; }

    void Start() override;
    void Update() override;

private:
    void GenerateSpawnPoints();
    void SpawnOne();

    engine::Handle<engine::SceneObject> m_Owner;
    std::vector<engine::Handle<engine::SceneObject>> m_CollectiblesGO;
    std::vector<engine::Vector3> m_SpawnPoints;
    double m_NextSpawnTime = 0.0;
};
