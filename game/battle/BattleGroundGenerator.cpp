/*
 * Lays pooled tiles over a grid in a single pass at start, taking the lower half of the cell
 * indices from one data asset and the rest from the other. A missing data asset skips only its own
 * half, while a template that fails to resolve ends the whole pass.
 */
#include "game/battle/BattleGroundGenerator.h"

#include "engine/grid/GridLayout.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/Ground.h"
#include "game/data/PlayerDataSO.h"

void BattleGroundGenerator::Start()
{
    engine::GridLayout* grid = m_GridLayout.Get();
    if (!grid)
    {
        return;
    }
    const int count = grid->GetCellCount();
    for (int index = 0; index < count; ++index)
    {
        // Integer division leaves an odd cell to the second half: with 9 cells, indices 0 to 3 are
        // the player's and 4 to 8 the opponent's.
        const bool players = index < count / 2;
        const PlayerDataSO* data = players ? playerDataSO.get() : opponentDataSO.get();
        if (!data)
        {
            continue;
        }
        engine::Result<const engine::Prefab*> prefab = data->GroundTemplate.Resolve(GetWorld());
        if (!prefab)
        {
            GetWorld().GetLog().Error("BattleGroundGenerator: " + prefab.Error());
            // Leaving here also skips the call that hides the grid's cells.
            return;
        }
        const engine::Vector3 cell = grid->GetCellPosition(index);
        engine::SceneObject& tile = engine::ObjectPool::Of(GetWorld())
                                        .Spawn(*prefab.Value(), {cell.x, 0.0f, cell.z},
                                               engine::Quaternion::Identity(), &GetTransform());
        Ground* ground = tile.GetComponent<Ground>();
        if (players && ground)
        {
            ground->SetOwner(m_Player.Get());
        }
    }
    grid->SetShowCells(false);
}
