#include "game/character/GroundBuilder.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/GameTime.h"
#include "game/battle/Ground.h"
#include "game/character/Character.h"
#include "game/items/BattleInventorySystem.h"
#include "game/items/StackController.h"

#include <algorithm>
#include <limits>

void GroundBuilder::Awake()
{
    m_BattleInventorySystem = GetComponent<BattleInventorySystem>();
    m_Hits.reserve(32);
    if (const Character* character = GetComponent<Character>())
    {
        m_BricksStackController = character->StackBackController();
    }
}

void GroundBuilder::Update()
{
    const double now = Time().TimeAsDouble();
    if (now < m_NextTimeToBuild)
    {
        return;
    }
    m_NextTimeToBuild = now + static_cast<double>(m_BuildInterval);
    if (!CarriesBuildMaterial())
    {
        // No tile can take a brick from an inventory without one: the search would find nothing to do.
        return;
    }

    const engine::Vector3 position = GetTransform().GetPosition();
    engine::PhysicsWorld::Of(GetScene())
        .OverlapSphere(position, kBuildRadius, m_Hits, m_LayerMask, engine::QueryTriggers::Collide);
    // The nearest tile that needs bricks, the first of equal distances in the query's order: one
    // pass, and only a hit nearer than the best so far is asked whether it is a tile in need.
    Ground* target = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (engine::Collider* hit : m_Hits)
    {
        const float distance = engine::Vector3::Distance(position, hit->GetTransform().GetPosition());
        if (distance < nearest)
        {
            Ground* ground = hit->GetComponent<Ground>();
            if (ground && ground->IsBrickNeeded())
            {
                target = ground;
                nearest = distance;
            }
        }
    }
    m_Hits.clear();
    if (!target)
    {
        return;
    }
    const InventoryItemDataSO* kind = target->RequiredInventoryItemToBuild().get();
    const InventoryItem* entry = m_BattleInventorySystem->Get(kind);
    if (!entry || entry->StackSize() <= 0)
    {
        return;
    }
    target->CollectBricks(1);
    m_BattleInventorySystem->Remove(kind);
    if (StackController* stack = m_BricksStackController.Get())
    {
        stack->RemoveFromStack(target->GetTransform().GetPosition());
    }
}

bool GroundBuilder::CarriesBuildMaterial() const
{
    const BattleInventorySystem* inventory = m_BattleInventorySystem.Get();
    if (!inventory)
    {
        return false;
    }
    const std::vector<InventoryItem>& held = inventory->Inventory();
    const InventoryItemDataSO* material = m_BuildMaterial.get();
    return std::any_of(held.begin(), held.end(),
                       [material](const InventoryItem& item)
                       { return item.StackSize() > 0 && (!material || item.InventoryItemDataSO().get() == material); });
}
