/*
 * Passes a new owner on to the spawners under this object, then tells an owner that has
 * IAICollectionPoints where to collect.
 */
#include "game/items/CollectibleArea.h"

#include "engine/scene/SceneObject.h"
#include "game/items/CollectibleSpawner.h"
#include "game/items/IAICollectionPoints.h"

#include <vector>

void CollectibleArea::SetOwner(engine::SceneObject& owner)
{
    std::vector<CollectibleSpawner*> spawners;
    GetSceneObject().GetComponentsInChildren<CollectibleSpawner>(spawners);
    for (CollectibleSpawner* spawner : spawners)
    {
        spawner->SetOwner(owner);
    }
    if (auto* opponent = owner.GetComponent<IAICollectionPoints>())
    {
        // An empty handle skips its call, so the opponent is told nothing about that point; bombs
        // and bricks are handled separately.
        if (const engine::SceneObject* bombs = m_BombCollectionPoint.Get())
        {
            opponent->SetBombCollectionPoint(*bombs);
        }
        if (const engine::SceneObject* bricks = m_BrickCollectionPoint.Get())
        {
            opponent->SetBrickCollectionPoint(*bricks);
        }
    }
}
