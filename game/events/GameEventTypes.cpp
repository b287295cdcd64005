/*
 * Registers the three concrete event classes; AbstractGameEvent is not among them, as its pure
 * virtual Reset means it cannot be instantiated.
 */
#include "game/events/GameEventTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "game/events/ItemPickedEvent.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/events/LevelLostEvent.h"

namespace GameFlow
{

void GameEventTypes::Register(engine::AssetRegistry& registry)
{
    registry.RegisterType<ItemPickedEvent>();
    registry.RegisterType<LevelCompletedEvent>();
    registry.RegisterType<LevelLostEvent>();
}

} // namespace GameFlow
