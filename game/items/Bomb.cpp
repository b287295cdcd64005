/*
 * Takes a bomb from pick-up through drop and landing to its blast and back to the pool. The drop
 * starts a jump and lists the bomb in BombsInPlay; landing starts the Explode task, which waits
 * for the fuse, damages tiles and pushes bodies. OnDisable takes the bomb off the list.
 */
#include "game/items/Bomb.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/Ground.h"
#include "game/battle/IBattleCharacter.h"
#include "game/data/BattleDataSO.h"
#include "game/items/BombsInPlay.h"

void Bomb::OnHandlePickupItem(InventorySystem& inventorySystem)
{
    ItemObject::OnHandlePickupItem(inventorySystem);
    OnBompPickedUp.Raise();
    const engine::SceneObject* holder = Owner();
    const IBattleCharacter* character = holder ? holder->GetComponent<IBattleCharacter>() : nullptr;
    // Without a character, its data or a radius above 0 the bomb keeps the radius it already has.
    if (character && character->GetCharacterBattleDataSO() &&
        character->GetCharacterBattleDataSO()->DamageRadius() > 0.0f)
    {
        m_DamageRadius = character->GetCharacterBattleDataSO()->DamageRadius();
    }
}

void Bomb::OnHandleDropFromStack(engine::Vector3 targetDropPosition)
{
    JumpTo(targetDropPosition, 1.0f, 0.5f);
    BombsInPlay::Of(GetWorld()).Add(*this);
}

void Bomb::OnDisable()
{
    if (BombsInPlay* inPlay = BombsInPlay::Find(GetWorld()))
    {
        inPlay->Remove(*this);
    }
}

void Bomb::ItemReachedDropPosition()
{
    FuseLitEvent.Raise();
    StartTask(Explode());
}

engine::Task Bomb::Explode()
{
    co_await engine::WaitForSeconds{m_WaitDurationToExploade};
    ExplodedEvent.Raise();

    const engine::Vector3 position = GetTransform().GetPosition();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetScene());
    const engine::SceneObject* bombOwner = Owner();
    physics.OverlapSphere(position, m_DamageRadius, m_Hits);
    for (engine::Collider* hit : m_Hits)
    {
        Ground* ground = hit->GetComponent<Ground>();
        // A tile whose CurrentOwner is null is hit too, unless the bomb has no owner either: two
        // null pointers compare equal.
        if (ground && ground->CurrentOwner() != bombOwner)
        {
            ground->TakeDamage(m_DamageValue);
        }
    }
    // Destroyed tiles have just turned into triggers; the second look sees the world after the blast.
    physics.OverlapSphere(position, m_DamageRadius, m_Hits);
    for (engine::Collider* hit : m_Hits)
    {
        if (engine::Rigidbody* body = hit->GetAttachedRigidbody())
        {
            // The force starts one unit below the bomb, so bodies level with it are lifted as well
            // as pushed outward.
            body->AddExplosionForce(kExplosionForce, position + engine::Vector3{0.0f, -1.0f, 0.0f},
                                    m_DamageRadius);
        }
    }
    // clear keeps the reserved room for the next blast and leaves no collider pointers in the
    // pooled copy.
    m_Hits.clear();
    ReturnToPool();
}
