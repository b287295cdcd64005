/*
 * Splits the wait in two: a named call delayed by 0.1 s, then the delay given to the object pool.
 */
#include "game/items/AutoDespawn.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/World.h"

void AutoDespawn::OnEnable()
{
    Invoke(kDespawnObject, 0.1f, &AutoDespawn::DespawnObject);
}

void AutoDespawn::DespawnObject()
{
    engine::ObjectPool::Of(GetWorld()).Despawn(GetSceneObject(), m_DespawnDelay);
}
