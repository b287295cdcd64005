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

void GroundBuilder::Awake()
{
    m_BattleInventorySystem = GetComponent<BattleInventorySystem>();
    m_Hits.reserve(32);
    m_Candidates.reserve(32);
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
    if (!CarriesAnything())
    {
        return; // no tile can take a brick from an empty inventory: the search would find nothing to do
    }

    const engine::Vector3 position = GetTransform().GetPosition();
    engine::PhysicsWorld::Of(GetScene())
        .OverlapSphere(position, kBuildRadius, m_Hits, m_LayerMask, engine::QueryTriggers::Collide);
    // Nearest first; equal distances keep the query's order (an insertion sort is stable and
    // needs no buffer).
    m_Candidates.clear();
    for (engine::Collider* hit : m_Hits)
    {
        const Candidate candidate{engine::Vector3::Distance(position, hit->GetTransform().GetPosition()),
                                  hit};
        auto at = m_Candidates.end();
        while (at != m_Candidates.begin() && (at - 1)->distance > candidate.distance)
        {
            --at;
        }
        m_Candidates.insert(at, candidate);
    }
    m_Hits.clear();

    Ground* target = nullptr;
    for (const Candidate& candidate : m_Candidates)
    {
        Ground* ground = candidate.collider->GetComponent<Ground>();
        if (ground && ground->IsBrickNeeded())
        {
            target = ground;
            break;
        }
    }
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

bool GroundBuilder::CarriesAnything() const
{
    const BattleInventorySystem* inventory = m_BattleInventorySystem.Get();
    if (!inventory)
    {
        return false;
    }
    const std::vector<InventoryItem>& held = inventory->Inventory();
    return std::any_of(held.begin(), held.end(),
                       [](const InventoryItem& item) { return item.StackSize() > 0; });
}
