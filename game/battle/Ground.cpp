#include "game/battle/Ground.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/IBuildMaterial.h"

void Ground::Awake()
{
    ResetGround();
}

void Ground::OnPoolReset()
{
    m_CurrentOwner.Reset();
    ResetGround();
}

void Ground::ResetGround()
{
    if (!m_IsWalkable)
    {
        SetNavigationHole(false);
    }
    m_IsWalkable = true;
    m_Health = m_MaxHealth;
    SetVolumeTrigger(false);
    m_CurrentBricks = m_RequiredBricksToBuildGround;
    m_CollectedBricksVisualCount = m_RequiredBricksToBuildGround;
}

void Ground::TakeDamage(std::int32_t damageValue)
{
    if (!m_IsWalkable)
    {
        return;
    }
    m_Health -= damageValue;
    if (m_Health > 0)
    {
        Notify(GroundState::Damaged);
        return;
    }
    // Listeners of Destroyed still see the tile standing; they react before it goes.
    Notify(GroundState::Destroyed);
    m_IsWalkable = false;
    SetVolumeTrigger(true);
    SetNavigationHole(true);
    m_CurrentBricks = 0;
    m_CollectedBricksVisualCount = 0;
    if (BattlegroundManager* manager = Manager())
    {
        manager->AddGroundToEmptyGroundsList(GetSceneObject());
    }
}

void Ground::BuildGround(const IBuildMaterial& brick)
{
    // A brick falling at a tile border also reaches the standing neighbour; counting it there
    // would heal that tile and hand it to the thrower.
    if (m_IsWalkable)
    {
        return;
    }
    ++m_CollectedBricksVisualCount;
    BrickLandedEvent.Raise();
    if (m_CollectedBricksVisualCount < m_RequiredBricksToBuildGround)
    {
        return;
    }
    ResetGround();
    SetOwner(brick.GetMaterialOwner());
    Notify(GroundState::Built);
}

void Ground::SetOwner(engine::SceneObject* newOwner)
{
    engine::SceneObject* current = m_CurrentOwner.Get();
    if (newOwner != current)
    {
        if (current)
        {
            if (BattlegroundManager* manager = Manager())
            {
                manager->RemoveGroundFromPlayer(GetSceneObject(), *current);
            }
        }
        m_CurrentOwner = newOwner;
        Notify(GroundState::OwnerChanged);
        if (BattlegroundManager* manager = Manager(); manager && newOwner)
        {
            manager->AddGroundToPlayer(GetSceneObject(), *newOwner);
            if (current)
            {
                manager->GroundChangedSides.Raise(GetSceneObject(), *current, *newOwner);
            }
        }
    }
    else
    {
        Notify(GroundState::OwnerChanged);
    }
    if (BattlegroundManager* manager = Manager())
    {
        manager->RemoveGroundFromEmptyGroundsList(GetSceneObject());
    }
}

void Ground::Notify(GroundState state)
{
    GroundStateChangedEvent.Raise(state);
    if (BattlegroundManager* manager = Manager())
    {
        manager->GroundStateChanged.Raise(*this, state);
    }
}

// Looked up when needed rather than kept: the world has one battleground at a time, and a
// handle in every one of tens of thousands of tiles would hold the same answer.
BattlegroundManager* Ground::Manager() const
{
    return BattlegroundManager::Instance(GetWorld());
}

void Ground::SetVolumeTrigger(bool trigger)
{
    if (engine::Collider* volume = m_WalkableVolume.Get())
    {
        volume->SetTrigger(trigger);
    }
}

void Ground::SetNavigationHole(bool hole)
{
    // Scenes without a navigation surface (tests of the tile alone) have nothing to carve.
    if (engine::NavMesh* surface = GetScene().FindSystem<engine::NavMesh>())
    {
        surface->SetWalkableAt(GetTransform().GetPosition(), !hole);
    }
}
