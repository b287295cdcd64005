#include "game/ai/AIController.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/BattlegroundManager.h"
#include "game/character/Character.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StaticInstance.h"
#include "game/items/BattleInventorySystem.h"

AIController* AIController::Instance(const engine::World& world)
{
    return StaticInstance<AIController>::Get(world);
}

void AIController::Awake()
{
    AgentCharacterController::Awake();
    StaticInstance<AIController>::Set(GetWorld(), this);
    m_Character = GetComponent<Character>();
    animatorInCHildClass = GetComponentInChildren<engine::Animator>(true);
    battleInventorySystem = GetComponent<BattleInventorySystem>();
    navigationAgent = GetAgent();
    m_Hits.reserve(64);
    if (const Character* character = m_Character.Get())
    {
        battleDataSO = character->GetCharacterBattleDataSO();
    }
}

void AIController::Start()
{
    if (battleDataSO)
    {
        SetSpeed(battleDataSO->MoveSpeed());
    }
    battlegroundManager = BattlegroundManager::Instance(GetWorld());
}

void AIController::SetBombCollectionPoint(const engine::SceneObject& point)
{
    m_BombCollectionPoint = point.GetTransform().GetPosition();
}

void AIController::SetBrickCollectionPoint(const engine::SceneObject& point)
{
    m_BrickCollectionPoint = point.GetTransform().GetPosition();
}

std::int32_t AIController::GetBombCount() const
{
    const BattleInventorySystem* inventory = battleInventorySystem.Get();
    return inventory ? inventory->GetStackedValue(m_BombInventoryItemDataSO.get()) : 0;
}

std::int32_t AIController::GetBricksCount() const
{
    const BattleInventorySystem* inventory = battleInventorySystem.Get();
    return inventory ? inventory->GetStackedValue(m_BrickInventoryItemDataSO.get()) : 0;
}

std::optional<engine::Vector3> AIController::GetDestroyGroundPoint()
{
    BattlegroundManager* manager = battlegroundManager.Get();
    const engine::SceneObject* tile = manager ? manager->GetOpponentGround(GetSceneObject()) : nullptr;
    if (!tile)
    {
        return std::nullopt;
    }
    return tile->GetTransform().GetPosition();
}

std::optional<engine::Vector3> AIController::GetBuildGroundPoint() const
{
    const BattlegroundManager* manager = battlegroundManager.Get();
    const engine::SceneObject* tile = manager ? manager->GetEmptyGround() : nullptr;
    if (!tile)
    {
        return std::nullopt;
    }
    return tile->GetTransform().GetPosition();
}

std::int32_t AIController::GetEmptyGroundsCount() const
{
    const BattlegroundManager* manager = battlegroundManager.Get();
    return manager ? manager->GetEmptyGroundsCount() : 0;
}

engine::Vector3 AIController::GetRunAwayPoint()
{
    const engine::Vector3 position = GetTransform().GetPosition();
    engine::PhysicsWorld::Of(GetScene())
        .OverlapSphere(position, kRunAwayRadius, m_Hits, m_GroundLayer, engine::QueryTriggers::Collide);
    // The farthest standing tile; on equal distances the query's first (a strict comparison
    // keeps the earlier one).
    const engine::Collider* best = nullptr;
    float bestDistance = -1.0f;
    for (const engine::Collider* hit : m_Hits)
    {
        if (hit->IsTrigger())
        {
            continue;
        }
        const float distance = engine::Vector3::Distance(position, hit->GetTransform().GetPosition());
        if (distance > bestDistance)
        {
            best = hit;
            bestDistance = distance;
        }
    }
    m_Hits.clear();
    return best ? best->GetTransform().GetPosition() : m_BrickCollectionPoint;
}

void AIController::DropBomb()
{
    if (Character* character = m_Character.Get())
    {
        character->DropBomb();
    }
}
