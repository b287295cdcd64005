/*
 * Splits the visible cells of a grid between two sides, lays pooled tiles on them and then answers
 * who owns what. Start finds the sides and their data, registers their ledgers and only then lays
 * tiles. Afterwards ownership changes are passed on to the ledgers and destroyed tiles queue in a
 * list of their own, while the winner, the losers and random targets are worked out on demand from
 * what the ledgers hold at that moment.
 */
#include "game/battle/BattlegroundManager.h"

#include "engine/grid/GridLayout.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/Ground.h"
#include "game/battle/IBattleCharacter.h"
#include "game/battle/IOpponentSide.h"
#include "game/battle/IPlayerSide.h"
#include "game/battle/PlayerGround.h"
#include "game/battle/SideLookup.h"
#include "game/data/PlayerDataSO.h"
#include "game/data/StaticInstance.h"

namespace
{

// A missing side, or one without an IBattleCharacter, gives null here; LayTile then logs an error
// for each tile that side should have had.
std::shared_ptr<PlayerDataSO> DataOf(const engine::SceneObject* side)
{
    const IBattleCharacter* character = side ? side->GetComponent<IBattleCharacter>() : nullptr;
    return character ? character->GetPlayerDataSO() : nullptr;
}

} // namespace

BattlegroundManager* BattlegroundManager::Instance(const engine::World& world)
{
    return StaticInstance<BattlegroundManager>::Get(world);
}

void BattlegroundManager::Awake()
{
    // Set in Awake, ahead of this component's Start, so that Instance already finds the manager
    // while the tiles are being laid.
    StaticInstance<BattlegroundManager>::Set(GetWorld(), this);
}

void BattlegroundManager::Start()
{
    m_Player = FindSideObject<IPlayerSide>(GetWorld());
    playerDataSO = DataOf(m_Player.Get());
    m_Opponent = FindSideObject<IOpponentSide>(GetWorld());
    opponentDataSO = DataOf(m_Opponent.Get());
    GenerateBattleGround();
}

void BattlegroundManager::GenerateBattleGround()
{
    engine::GridLayout* grid = engine::GridLayout::FindIn(GetScene());
    // A provisional total, hidden cells included, that stands while the tiles are laid; the number
    // of visible cells replaces it below.
    m_TotalGroundCount = grid ? grid->GetCellCount() : 0;

    // The ledgers exist before the first tile is laid, so its ownership report reaches them.
    m_PlayerGrounds.clear();
    m_PlayerGroundsList.clear();
    // The player goes first because GetWinner settles ties in favour of the side registered first.
    RegisterSide(m_Player.Get());
    RegisterSide(m_Opponent.Get());

    std::int32_t laid = 0;
    if (grid)
    {
        // The split goes by visible cells, so they are gathered before any tile is laid. With 10
        // cells of which 3 are hidden, 7 remain: half is 3, the player gets the first 3 and the
        // opponent the other 4.
        std::vector<std::int32_t> visible;
        visible.reserve(grid->GetCells().size());
        for (const engine::GridCell& cell : grid->GetCells())
        {
            if (cell.visible)
            {
                visible.push_back(cell.index);
            }
        }
        const auto count = static_cast<std::int32_t>(visible.size());
        const std::int32_t half = count / 2;
        for (std::int32_t i = 0; i < count; ++i)
        {
            const bool players = i < half;
            const engine::Vector3 position = grid->GetCellPosition(visible[static_cast<std::size_t>(i)]);
            LayTile(players ? playerDataSO.get() : opponentDataSO.get(),
                    players ? m_Player.Get() : m_Opponent.Get(), position, grid->GetCellSize());
        }
        laid = count;
        grid->SetShowCells(false);
    }

    m_TotalGroundCount = laid;
    // Room for every tile being destroyed at once, so the list need not reallocate during play as
    // long as each tile is listed only once.
    m_EmptyGrounds.reserve(static_cast<std::size_t>(laid));
    for (const Side& side : m_PlayerGrounds)
    {
        if (PlayerGround* ledger = side.ledger.Get())
        {
            ledger->SetTotalGroundCountInBattleground(laid);
        }
    }
}

// A side without a PlayerGround is registered all the same, with an empty ledger handle: GetWinner
// passes it over, ledger lookups for it give null, and it still counts among the losers.
void BattlegroundManager::RegisterSide(engine::SceneObject* side)
{
    if (!side)
    {
        return;
    }
    PlayerGround* ledger = side->GetComponent<PlayerGround>();
    m_PlayerGrounds.push_back(Side{side, ledger});
    m_PlayerGroundsList.emplace_back(ledger);
}

void BattlegroundManager::LayTile(const PlayerDataSO* data, engine::SceneObject* side,
                                  engine::Vector3 cellPosition, engine::Vector2 cellSize)
{
    if (!data)
    {
        GetWorld().GetLog().Error("BattlegroundManager: a side without player data gets no tiles");
        return;
    }
    engine::Result<const engine::Prefab*> prefab = data->GroundTemplate.Resolve(GetWorld());
    if (!prefab)
    {
        GetWorld().GetLog().Error("BattlegroundManager: " + prefab.Error());
        return;
    }
    engine::SceneObject& tile = engine::ObjectPool::Of(GetWorld())
                                    .Spawn(*prefab.Value(), {cellPosition.x, 0.0f, cellPosition.z},
                                           engine::Quaternion::Identity(), &GetTransform());
    // Tile templates are one unit square; a level with other cells stretches them to fit.
    if (cellSize.x != 1.0f || cellSize.y != 1.0f)
    {
        // The cell's second dimension runs along z: a 2 by 3 cell gives the scale (2, 1, 3), which
        // leaves the tile's height alone.
        tile.GetTransform().SetLocalScale({cellSize.x, 1.0f, cellSize.y});
    }
    if (Ground* ground = tile.GetComponent<Ground>())
    {
        // Set last, so that whatever reacts to the new owner finds the tile already placed and
        // sized.
        ground->SetOwner(side);
    }
}

// Matches by address, so only the registered object itself is found, not a child of it. The result
// points into m_PlayerGrounds and must not be kept across a change to that vector.
const BattlegroundManager::Side* BattlegroundManager::FindSide(const engine::SceneObject& player) const
{
    for (const Side& side : m_PlayerGrounds)
    {
        if (side.owner.Get() == &player)
        {
            return &side;
        }
    }
    return nullptr;
}

PlayerGround* BattlegroundManager::GetPlayerGround(const engine::SceneObject& player) const
{
    const Side* side = FindSide(player);
    return side ? side->ledger.Get() : nullptr;
}

void BattlegroundManager::AddGroundToPlayer(engine::SceneObject& groundGO, const engine::SceneObject& player)
{
    if (PlayerGround* ledger = GetPlayerGround(player))
    {
        ledger->AddGround(groundGO);
    }
}

void BattlegroundManager::RemoveGroundFromPlayer(engine::SceneObject& groundGO,
                                                 const engine::SceneObject& player)
{
    if (PlayerGround* ledger = GetPlayerGround(player))
    {
        ledger->RemoveGround(groundGO);
    }
}

// Chooses a ledger first and then a random tile from it, so with two candidates the sides are
// weighted equally, however many tiles each owns. For a registered side one other ledger is left
// at most and the pick is 0; an object that is no side itself sees both, hence the room for two.
engine::SceneObject* BattlegroundManager::GetOpponentGround(const engine::SceneObject& player)
{
    PlayerGround* others[2] = {nullptr, nullptr};
    std::int32_t count = 0;
    for (const Side& side : m_PlayerGrounds)
    {
        if (side.owner.Get() != &player && side.ledger && count < 2)
        {
            others[count++] = side.ledger.Get();
        }
    }
    if (count == 0)
    {
        return nullptr;
    }
    const std::int32_t pick = GetWorld().GetRandom().Range(0, count);
    return others[pick]->GetRandomGround();
}

engine::SceneObject* BattlegroundManager::GetWinner() const
{
    engine::SceneObject* best = nullptr;
    std::int32_t bestCount = 0;
    for (const Side& side : m_PlayerGrounds)
    {
        const PlayerGround* ledger = side.ledger.Get();
        // The count must be beaten strictly. At 40 to 40 the first side beats 0 and the second
        // does not beat 40, so the first stays; at 0 to 0 neither passes and the result is null.
        if (ledger && ledger->GetPlayerGroundCount() > bestCount)
        {
            best = side.owner.Get();
            bestCount = ledger->GetPlayerGroundCount();
        }
    }
    return best;
}

std::vector<engine::SceneObject*> BattlegroundManager::GetLosersList() const
{
    engine::SceneObject* winner = GetWinner();
    std::vector<engine::SceneObject*> losers;
    for (const Side& side : m_PlayerGrounds)
    {
        // With no winner the second test holds for every live owner, so all of them are listed.
        // Sides whose handle gives null are left out.
        if (engine::SceneObject* owner = side.owner.Get(); owner && owner != winner)
        {
            losers.push_back(owner);
        }
    }
    return losers;
}

// A tile added twice needs two removals, because a removal stops at the first match.
void BattlegroundManager::AddGroundToEmptyGroundsList(engine::SceneObject& groundGO)
{
    m_EmptyGrounds.emplace_back(&groundGO);
}

void BattlegroundManager::RemoveGroundFromEmptyGroundsList(engine::SceneObject& groundGO)
{
    for (auto it = m_EmptyGrounds.begin(); it != m_EmptyGrounds.end(); ++it)
    {
        if (it->Get() == &groundGO)
        {
            // Erasing in place, rather than swapping in the last entry, keeps the order of
            // destruction that GetEmptyGround relies on. The erase invalidates the iterator, so
            // the loop must not go on after it.
            m_EmptyGrounds.erase(it);
            return;
        }
    }
}

// Only looks at the front: the tile stays listed until it is removed, and calls before that return
// the same one.
engine::SceneObject* BattlegroundManager::GetEmptyGround() const
{
    return m_EmptyGrounds.empty() ? nullptr : m_EmptyGrounds.front().Get();
}
