/*
 * Switches the brick's collider with its use: off on enabling, on once it is thrown. Landing
 * reports the brick to the tiles found there and returns it to the pool.
 */
#include "game/items/Brick.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/Ground.h"

void Brick::Awake()
{
    m_CollisionVolume = GetComponent<engine::Collider>();
}

void Brick::OnEnable()
{
    SetVolumeEnabled(false);
}

void Brick::OnHandleDropFromStack(engine::Vector3 targetDropPosition)
{
    ItemObject::OnHandleDropFromStack(targetDropPosition);
    SetVolumeEnabled(true);
}

void Brick::ItemReachedDropPosition()
{
    engine::PhysicsWorld::Of(GetScene()).OverlapSphere(GetTransform().GetPosition(), kLandingRadius, m_Hits);
    for (engine::Collider* hit : m_Hits)
    {
        if (Ground* ground = hit->GetComponent<Ground>())
        {
            // BuildGround receives the brick itself, so it runs before ReturnToPool gives the
            // brick up.
            ground->BuildGround(*this);
        }
    }
    m_Hits.clear();
    ReturnToPool();
}

void Brick::SetVolumeEnabled(bool enabled)
{
    if (engine::Collider* volume = m_CollisionVolume.Get())
    {
        volume->SetEnabled(enabled);
    }
}
