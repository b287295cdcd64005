/*
 * Counts one match from the outside, through event handlers and a per-frame poll. Attach connects
 * the handlers and takes the starting values; tile and gold events then add to the figures as they
 * arrive, while Poll derives dropped bombs by comparing inventories with the previous frame. The
 * won, lost and fell events all lead to End, which fixes the result and takes the final tile
 * counts. Detach undoes the connections and leaves the figures readable.
 */
#include "game/session/MatchStats.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Ground.h"
#include "game/battle/PlayedLevel.h"
#include "game/battle/PlayerGround.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/items/BattleInventorySystem.h"

// Does nothing until the battleground, the match and at least one tile exist, so it can be called
// again until it returns true. Once attached, a further call returns true without connecting the
// handlers twice. The figures are not reset here, so a new match needs a new MatchStats.
bool MatchStats::Attach()
{
    BattlegroundManager* battleground = BattlegroundManager::Instance(m_World);
    GameManager* match = GameManager::Registered(m_World);
    if (m_Attached || !battleground || !match || battleground->TotalGroundCount() == 0)
    {
        return m_Attached;
    }
    battleground->GroundStateChanged.Connect<&MatchStats::OnTileChanged>(this);
    m_Battleground = battleground;
    // The channels are kept as shared pointers, so Detach disconnects from the very objects
    // connected here even if the match manager has gone by then. A channel that is null is skipped
    // in both places.
    m_Gold = match->m_GoldCollectEventSO;
    if (m_Gold)
    {
        m_Gold->OnEventRaised.Connect<&MatchStats::OnGold>(this);
    }
    m_StartSeconds = m_World.Time().TimeAsDouble();
    if (const PlayedLevel* played = PlayedLevel::Find(m_World))
    {
        m_Figures.levelIndex = played->m_LevelIndex;
        m_Figures.levelPath = played->m_LevelPath;
    }
    m_Won = match->m_GameWinEventSO;
    m_Lost = match->m_GameLoseEventSO;
    if (m_Won)
    {
        m_Won->OnEventRaised.Connect<&MatchStats::OnWon>(this);
    }
    if (m_Lost)
    {
        m_Lost->OnEventRaised.Connect<&MatchStats::OnLost>(this);
    }
    if (PlayerController* player = PlayerController::Instance(m_World); player && player->GetCharacter())
    {
        m_Player = player->GetCharacter();
        m_Player->CharacterFellEvent.Connect<&MatchStats::OnFell>(this);
    }
    m_Inventories[0] = FindInventory(true);
    m_Inventories[1] = FindInventory(false);
    // The starting counts are the baseline for the first Poll. With 3 bombs carried here and 2 at
    // that Poll, one drop is counted; from a baseline of 0 it would go unnoticed.
    m_LastBombs[0] = CarriedBombs(true);
    m_LastBombs[1] = CarriedBombs(false);
    m_Attached = true;
    return true;
}

// Also runs from the destructor, so a second call must do nothing. The battleground and the player
// belong to the scene and may be gone already, hence the handle checks before disconnecting.
void MatchStats::Detach()
{
    if (!m_Attached)
    {
        return;
    }
    if (BattlegroundManager* battleground = m_Battleground.Get())
    {
        battleground->GroundStateChanged.Disconnect<&MatchStats::OnTileChanged>(this);
    }
    if (m_Gold)
    {
        m_Gold->OnEventRaised.Disconnect<&MatchStats::OnGold>(this);
    }
    if (m_Won)
    {
        m_Won->OnEventRaised.Disconnect<&MatchStats::OnWon>(this);
    }
    if (m_Lost)
    {
        m_Lost->OnEventRaised.Disconnect<&MatchStats::OnLost>(this);
    }
    if (Character* player = m_Player.Get())
    {
        player->CharacterFellEvent.Disconnect<&MatchStats::OnFell>(this);
    }
    m_Attached = false;
}

void MatchStats::OnTileChanged(Ground& tile, GroundState state)
{
    if (state == GroundState::Destroyed)
    {
        ++m_Figures.tilesDestroyed;
    }
    else if (state == GroundState::Built)
    {
        // A rebuilt tile is credited to whoever owns it when the notice arrives; one owned by
        // neither side is credited to nobody.
        const BattlegroundManager* battleground = m_Battleground.Get();
        const engine::SceneObject* owner = tile.CurrentOwner();
        if (battleground && owner == battleground->Player())
        {
            ++m_Figures.playerRebuilt;
        }
        else if (battleground && owner == battleground->Opponent())
        {
            ++m_Figures.opponentRebuilt;
        }
    }
}

BattleInventorySystem* MatchStats::FindInventory(bool player) const
{
    const engine::Component* side =
        player ? static_cast<const engine::Component*>(PlayerController::Instance(m_World))
               : static_cast<const engine::Component*>(AIController::Instance(m_World));
    return side ? side->GetComponent<BattleInventorySystem>() : nullptr;
}

std::int32_t MatchStats::CarriedBombs(bool player) const
{
    // Falls back to a fresh lookup when the handle is empty, for instance when the side had no
    // inventory at Attach. The find is not stored, so the lookup repeats on each call until a new
    // Attach.
    const BattleInventorySystem* inventory = m_Inventories[player ? 0 : 1].Get();
    if (!inventory)
    {
        inventory = FindInventory(player);
    }
    if (!inventory)
    {
        return 0;
    }
    for (const InventoryItem& item : inventory->Inventory())
    {
        if (item.InventoryItemDataSO() && item.InventoryItemDataSO()->itemType == ItemType::Weapon)
        {
            // The first weapon entry alone gives the count; without one the side carries 0.
            return item.StackSize();
        }
    }
    return 0;
}

void MatchStats::Poll()
{
    if (!m_Attached)
    {
        return;
    }
    // Bombs only ever leave an inventory by being dropped.
    for (int side = 0; side < 2; ++side)
    {
        const std::int32_t now = CarriedBombs(side == 0);
        if (now < m_LastBombs[side])
        {
            (side == 0 ? m_Figures.playerBombs : m_Figures.opponentBombs) += m_LastBombs[side] - now;
        }
        // The baseline moves on a rise as well. Going 1, 4, 3 counts nothing for the pick-up and
        // one for the drop; had it stayed at 1, the drop to 3 would be missed.
        m_LastBombs[side] = now;
    }
}

// The first result wins: a later call returns before it can touch the time or the tile counts.
void MatchStats::End(MatchResult result)
{
    if (Finished())
    {
        return;
    }
    // Picks up bombs dropped since the last per-frame Poll, so the figures are complete when the
    // result is set.
    Poll();
    m_Figures.result = result;
    m_Figures.matchSeconds = m_World.Time().TimeAsDouble() - m_StartSeconds;
    if (const BattlegroundManager* battleground = BattlegroundManager::Instance(m_World))
    {
        const engine::SceneObject* p = battleground->Player();
        const engine::SceneObject* o = battleground->Opponent();
        const PlayerGround* pl = p ? battleground->GetPlayerGround(*p) : nullptr;
        const PlayerGround* ol = o ? battleground->GetPlayerGround(*o) : nullptr;
        // A side without an object or ground record gets 0 tiles.
        m_Figures.playerTiles = pl ? pl->GetPlayerGroundCount() : 0;
        m_Figures.opponentTiles = ol ? ol->GetPlayerGroundCount() : 0;
    }
}

void MatchStats::OnFell()
{
    // The fall's own handler (the player controller, listening first) has already ended the
    // match as lost; this names the reason.
    if (m_Figures.result == MatchResult::Lost || !Finished())
    {
        // When the loss is already recorded, End returns at once and only the reason changes,
        // keeping the time and tiles taken then. When the match is still unfinished, End takes
        // them now. A match already won is left alone.
        End(MatchResult::Lost);
        m_Figures.result = MatchResult::Fell;
    }
}

void MatchStats::OnGold(std::int32_t gold)
{
    // The match pays before it announces its result; gold after the result is not this match's.
    if (!Finished())
    {
        m_Figures.goldPaid += gold;
    }
}
