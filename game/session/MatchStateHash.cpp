/*
 * Folds the parts of the world that a replay must reproduce into one 64-bit number. Compute feeds
 * one hasher step by step: clocks and random state, then the tiles, both characters, the
 * countdown, the match flag, the screen and the saved progress. Values that could differ between
 * identical runs, such as object addresses, are turned into small codes or names before they are
 * fed. A new or dropped value changes the hash, so hashes recorded earlier no longer match.
 */
#include "game/session/MatchStateHash.h"

#include "engine/core/StringHash.h"
#include "engine/replay/StateHash.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Ground.h"
#include "game/battle/TimerUI.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/items/BattleInventorySystem.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"

namespace
{

// Takes either side's controller as a plain component and reads the transform and inventory from
// the object it sits on, so one routine serves both characters.
void AddCharacter(engine::StateHash& h, const engine::Component* controller)
{
    if (!controller)
    {
        // A missing controller feeds -1 instead of nothing, so its slot in the sequence stays
        // filled.
        h.Add(std::int32_t{-1});
        return;
    }
    const engine::SceneObject& object = controller->GetSceneObject();
    h.Add(object.IsActiveInHierarchy());
    const engine::Transform& t = object.GetTransform();
    h.Add(t.GetPosition());
    const engine::Quaternion r = t.GetRotation();
    h.Add(r.x);
    h.Add(r.y);
    h.Add(r.z);
    h.Add(r.w);
    if (const auto* inventory = object.GetComponent<BattleInventorySystem>())
    {
        for (const InventoryItem& item : inventory->Inventory())
        {
            h.Add(static_cast<std::int32_t>(item.InventoryItemDataSO()->itemType));
            h.Add(item.StackSize());
        }
    }
}

} // namespace

std::uint64_t MatchStateHash::Compute(engine::World& world)
{
    engine::StateHash h;
    h.Add(world.Time().FrameCount());
    h.Add(world.Time().TimeAsDouble());
    h.Add(world.GetRandom().GetState());
    if (const BattlegroundManager* battleground = BattlegroundManager::Instance(world))
    {
        const engine::SceneObject* player = battleground->Player();
        const engine::SceneObject* opponent = battleground->Opponent();
        // The list holds raw pointers from the previous call, whose tiles may be gone by now;
        // clearing drops them but keeps the vector's capacity.
        m_Tiles.clear();
        battleground->GetSceneObject().GetComponentsInChildren<Ground>(m_Tiles, true);
        h.Add(static_cast<std::int64_t>(m_Tiles.size()));
        for (const Ground* tile : m_Tiles)
        {
            const engine::SceneObject* owner = tile->CurrentOwner();
            // The owner goes in as a code, since its address would differ from run to run: 0
            // nobody, 1 player, 2 opponent, 3 anyone else. The null test comes first, so an
            // unowned tile gives 0 even when there is no player object.
            h.Add(std::int32_t{owner == nullptr ? 0 : owner == player ? 1 : owner == opponent ? 2 : 3});
            h.Add(tile->Health());
            h.Add(tile->IsWalkable());
            h.Add(tile->CurrentBricks());
            h.Add(tile->CollectedBricksVisualCount());
        }
    }
    AddCharacter(h, PlayerController::Instance(world));
    AddCharacter(h, AIController::Instance(world));
    if (const TimerUI* timer = world.FindComponent<TimerUI>())
    {
        h.Add(timer->TimeRemaining());
        h.Add(timer->IsTimerRunning());
    }
    if (const GameManager* match = GameManager::Registered(world))
    {
        h.Add(match->IsPlaying());
    }
    if (const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(world); ui && ui->CurrentView())
    {
        // The screen counts by the hash of its object's name, which stays the same across runs
        // where a pointer would not.
        h.Add(static_cast<std::int64_t>(
            engine::StringHash::Compute(ui->CurrentView()->GetSceneObject().GetName())));
    }
    if (const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(world))
    {
        h.Add(save->LevelProgress());
        h.Add(save->DummyLevelNumber());
        h.Add(save->Currency());
    }
    return h.Value();
}
