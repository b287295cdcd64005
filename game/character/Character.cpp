/*
 * Moves items from a spawner into the character's inventory and visible stacks, and out again as
 * dropped bombs. Entering an owned spawner sets m_CanCollect and starts the StartCollectingItem
 * task, which runs until that flag is cleared or the spawner is gone. CanStack gates each pick-up
 * by comparing the inventory count with CarryLimit. Inventory and stacks are separate records of
 * the same items, so pick-up and drop each update both. GameWin and GameLose share EndMatch,
 * differing only in the pose.
 */
#include "game/character/Character.h"

#include "engine/anim/Animator.h"
#include "engine/motion/KinematicCharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/audio/EffectCue.h"
#include "game/battle/GameLayers.h"
#include "game/data/BattleDataSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/items/BattleInventorySystem.h"
#include "game/items/CollectibleAreaManager.h"
#include "game/items/CollectibleSpawner.h"
#include "game/items/ItemObject.h"
#include "game/items/StackController.h"

#include <algorithm>

namespace
{

constexpr engine::StringHash kFailedTrigger{GameLayers::kFailedTriggerTag};

} // namespace

// Until these handles are set, CanStack refuses every item and DropBomb does nothing.
void Character::Awake()
{
    m_BattleInventorySystem = GetComponent<BattleInventorySystem>();
    m_AnimationController = GetComponentInChildren<engine::Animator>(true);
}

void Character::Start()
{
    if (CollectibleAreaManager* areas = CollectibleAreaManager::Instance(GetWorld()))
    {
        areas->AssignCollectibleArea(GetSceneObject());
    }
}

void Character::OnTriggerEnter(engine::Collider& other)
{
    // The return below covers spawners of other owners too: they start no collecting and are not
    // tested as a fall trigger.
    if (CollectibleSpawner* spawner = other.GetComponent<CollectibleSpawner>())
    {
        if (spawner->Owner() == &GetSceneObject())
        {
            m_CanCollect = true;
            StartTask(StartCollectingItem(spawner));
        }
        return;
    }
    if (other.GetSceneObject().CompareTag(kFailedTrigger))
    {
        CharacterFellEvent.Raise();
    }
}

void Character::OnTriggerExit(engine::Collider& other)
{
    if (other.GetComponent<CollectibleSpawner>())
    {
        m_CanCollect = false;
    }
}

// The spawner comes as a weak handle and is resolved again on each pass, since it may be destroyed
// while the task is suspended; no raw pointer is used across a co_await.
engine::Task Character::StartCollectingItem(engine::Handle<CollectibleSpawner> collectibleSpawner)
{
    while (m_CanCollect)
    {
        CollectibleSpawner* spawner = collectibleSpawner.Get();
        if (!spawner)
        {
            co_return;
        }
        engine::SceneObject* item = spawner->GetSpawnedCollectible();
        ItemObject* itemObject = item ? item->GetComponent<ItemObject>() : nullptr;
        // An empty spawner is not a refusal: the flag stays set and the task looks again next
        // frame, so a newly spawned item is taken without waiting for the full interval.
        if (!itemObject || !itemObject->InventoryItemDataSO())
        {
            co_await engine::NextFrame{};
            continue;
        }
        const InventoryItemDataSO& kind = *itemObject->InventoryItemDataSO();
        if (CanStack(kind) && m_BattleInventorySystem)
        {
            itemObject->OnHandlePickupItem(*m_BattleInventorySystem);
            // The item leaves the spawner's stack before it joins a carried one, so the two never
            // hold it together.
            spawner->RemoveFromStack(*item);
            StackController* stack = kind.itemType == ItemType::Weapon ? m_StackFrontController.Get()
                                                                       : m_StackBackController.Get();
            if (stack)
            {
                stack->AddToStack(*item);
            }
            if (GameFlow::EffectCue* cue = m_PickupCue.Get())
            {
                cue->Play();
            }
        }
        else
        {
            // Ends the loop at its next test. Dropping a bomb afterwards makes room but does not
            // resume collecting, because only OnTriggerEnter sets the flag again.
            m_CanCollect = false;
        }
        co_await engine::WaitForSeconds{kCollectInterval};
    }
}

bool Character::CanStack(const InventoryItemDataSO& kind) const
{
    // The strict comparison leaves room for one more: with a limit of 3, holding 2 passes and
    // holding 3 does not. A limit of 0 refuses everything.
    return m_BattleInventorySystem &&
           m_BattleInventorySystem->GetStackedValue(&kind) < CarryLimit(kind.itemType);
}

std::int32_t Character::Carried(ItemType type) const
{
    std::int32_t held = 0;
    if (const BattleInventorySystem* inventory = m_BattleInventorySystem.Get())
    {
        for (const InventoryItem& entry : inventory->Inventory())
        {
            // Several entries may share a type, so their sizes are summed: entries of 2 and 1 give
            // 3.
            if (entry.InventoryItemDataSO() && entry.InventoryItemDataSO()->itemType == type)
            {
                held += entry.StackSize();
            }
        }
    }
    return held;
}

std::int32_t Character::CarryLimit(ItemType type) const
{
    if (!m_CharacterBattleDataSO)
    {
        return 0;
    }
    // Upgrades raise the limits without end, but a stack has a fixed number of slots; an item
    // beyond them would be counted and taken from the spawner with nowhere to sit.
    switch (type)
    {
    case ItemType::Weapon:
    {
        const StackController* front = m_StackFrontController.Get();
        // The smaller figure wins: an upgraded limit of 12 with 10 slots gives 10. A missing stack
        // counts as 0 slots, so nothing of this type can be picked up.
        return std::min(m_CharacterBattleDataSO->MaxCarryInFront(), front ? front->GetSlotCount() : 0);
    }
    case ItemType::BuildMaterial:
    {
        const StackController* back = m_StackBackController.Get();
        return std::min(m_CharacterBattleDataSO->MaxCarryInBack(), back ? back->GetSlotCount() : 0);
    }
    }
    return 0;
}

void Character::DropBomb()
{
    if (!m_BattleInventorySystem)
    {
        return;
    }
    const InventoryItemDataSO* bombKind = nullptr;
    // The first weapon entry decides which kind is dropped; the search stops there even if other
    // weapon kinds follow.
    for (const InventoryItem& entry : m_BattleInventorySystem->ItemDictionary())
    {
        if (entry.InventoryItemDataSO() && entry.InventoryItemDataSO()->itemType == ItemType::Weapon)
        {
            bombKind = entry.InventoryItemDataSO().get();
            break;
        }
    }
    if (!bombKind)
    {
        return;
    }
    m_BattleInventorySystem->Remove(bombKind);
    if (StackController* front = m_StackFrontController.Get())
    {
        const engine::Transform& t = GetTransform();
        // A character at x = 4 facing along +x drops the bomb at x = 5.5, with its other
        // coordinates unchanged.
        front->RemoveFromStack(t.GetPosition() + t.Forward() * kBombDropDistance);
    }
}

void Character::GameWin()
{
    EndMatch(winHash);
}

void Character::GameLose()
{
    EndMatch(loseHash);
}

// The controller is paused at once but disabled only 0.1 s later, through the delayed call. The
// front stack's object is hidden meanwhile, so carried bombs do not show during the pose.
void Character::EndMatch(engine::StringHash pose)
{
    if (auto* controller = GetComponent<engine::KinematicCharacterController>())
    {
        controller->SetPaused(true);
    }
    Invoke(kDisableCharacterController, 0.1f, &Character::DisableCharacterController);
    if (StackController* front = m_StackFrontController.Get())
    {
        front->GetSceneObject().SetActive(false);
    }
    if (engine::Animator* animator = m_AnimationController.Get())
    {
        animator->SetBool(pose, true);
    }
}

void Character::DisableCharacterController()
{
    // Fetched again rather than passed along, because the controller may be gone by the time the
    // delayed call runs.
    if (auto* controller = GetComponent<engine::KinematicCharacterController>())
    {
        controller->SetEnabled(false);
    }
}
