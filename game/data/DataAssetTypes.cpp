/*
 * Gives an asset registry the game's concrete data asset classes, so that files can be loaded by
 * type name. The work is one run of template calls that keeps no state here; what is registered
 * lives in the registry passed in. Each call names its class at compile time, which is why every
 * asset header is included above. A new asset class needs both its include and its own call, and
 * leaving out the call still compiles.
 */
#include "game/data/DataAssetTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "game/data/AIDifficultySO.h"
#include "game/data/BattleDataSO.h"
#include "game/data/BoolEventChannelSO.h"
#include "game/data/FloatEventChannelSO.h"
#include "game/data/FloatVariableSO.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/IntVariableSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/data/MatchableObjectSO.h"
#include "game/data/PlayerDataSO.h"
#include "game/data/PlayerIDEventChannelSO.h"
#include "game/data/PlayerIDSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/SceneObjectVariableSO.h"
#include "game/data/SnakeCoilPoseSettingsSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/data/StringEventChannelSO.h"
#include "game/data/TimerSO.h"
#include "game/data/Vector2EventChannelSO.h"
#include "game/data/Vector2VariableSO.h"
#include "game/data/Vector3EventChannelSO.h"
#include "game/data/Vector3VariableSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/data/SkinCatalogSO.h"
#include "game/data/WeaponSO.h"

void DataAssetTypes::Register(engine::AssetRegistry& registry)
{
    registry.RegisterType<PlayerIDSO>();
    // Only concrete channels are listed: DescriptionSO and GenericEventChannelSO serve as their
    // bases. A channel's file can supply just the optional note, since subscribers and payloads
    // exist only at run time.
    registry.RegisterType<VoidEventChannelSO>();
    registry.RegisterType<BoolEventChannelSO>();
    registry.RegisterType<FloatEventChannelSO>();
    registry.RegisterType<IntEventChannelSO>();
    registry.RegisterType<StringEventChannelSO>();
    registry.RegisterType<Vector2EventChannelSO>();
    registry.RegisterType<Vector3EventChannelSO>();
    registry.RegisterType<SceneObjectEventChannelSO>();
    registry.RegisterType<PlayerIDEventChannelSO>();
    registry.RegisterType<IntVariableSO>();
    registry.RegisterType<FloatVariableSO>();
    registry.RegisterType<Vector2VariableSO>();
    registry.RegisterType<Vector3VariableSO>();
    // Registered although its Serialize reads no field: the asset itself is the shared slot,
    // filled during play.
    registry.RegisterType<SceneObjectVariableSO>();
    registry.RegisterType<BattleDataSO>();
    registry.RegisterType<StatsProgressionSO>();
    registry.RegisterType<PlayerDataSO>();
    registry.RegisterType<InventoryItemDataSO>();
    registry.RegisterType<WeaponSO>();
    registry.RegisterType<SkinCatalogSO>();
    registry.RegisterType<TimerSO>();
    registry.RegisterType<AIDifficultySO>();
    registry.RegisterType<SnakeCoilPoseSettingsSO>();
    // Has no fields either; the asset's address is its whole meaning.
    registry.RegisterType<MatchableObjectSO>();
}
