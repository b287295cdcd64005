/*
 * Handles the ball's hit: damage first, then the burst, then the return to the pool.
 */
#include "game/weapons/CannonBall.h"

#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/IDamageable.h"

void CannonBall::OnTriggerEnter(engine::Collider& other)
{
    // One step may report several contacts; the first one already sent the ball back.
    if (!IsActiveAndEnabled())
    {
        return;
    }
    if (IDamageable* target = other.GetSceneObject().GetComponent<IDamageable>())
    {
        target->TakeDamage(m_DamageValue);
    }
    engine::World& world = GetWorld();
    engine::ObjectPool& pool = engine::ObjectPool::Of(world);
    // The burst is optional; without a prefab the ball still does damage and goes back.
    if (const engine::Prefab* burst = CannonBallExplosionFx.Find(world))
    {
        pool.Spawn(*burst, GetTransform().GetPosition(), engine::Quaternion::Identity());
    }
    // Comes last because the burst above still reads the ball's position, and despawning is what
    // makes the entry check reject later contacts.
    pool.Despawn(GetSceneObject());
}
