/*
 * Registers itself as the world's instance on waking and gives areas to characters by the side
 * component they carry. Opponent areas are used up in list order, so a second call for the same
 * opponent takes another area.
 */
#include "game/items/CollectibleAreaManager.h"

#include "engine/scene/SceneObject.h"
#include "game/battle/IOpponentSide.h"
#include "game/battle/IPlayerSide.h"
#include "game/data/StaticInstance.h"
#include "game/items/CollectibleArea.h"

CollectibleAreaManager* CollectibleAreaManager::Instance(const engine::World& world)
{
    return StaticInstance<CollectibleAreaManager>::Get(world);
}

void CollectibleAreaManager::Awake()
{
    StaticInstance<CollectibleAreaManager>::Set(GetWorld(), this);
}

void CollectibleAreaManager::AssignCollectibleArea(engine::SceneObject& character)
{
    if (character.GetComponent<IPlayerSide>())
    {
        if (CollectibleArea* area = m_PlayerCollectibleArea.Get())
        {
            area->SetOwner(character);
        }
        return;
    }
    if (character.GetComponent<IOpponentSide>() && !m_AiCollectibleAreas.empty())
    {
        // The handle is copied first because erase removes the front element; an area that is gone
        // still uses up its turn.
        engine::Handle<CollectibleArea> area = m_AiCollectibleAreas.front();
        m_AiCollectibleAreas.erase(m_AiCollectibleAreas.begin());
        if (area)
        {
            area->SetOwner(character);
        }
    }
}
