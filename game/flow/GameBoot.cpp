/*
 * Brings a world to a playable state in dependency order: asset types and services first, then the
 * authored sequence and the start channel, then prefabs and one builder per level, and the boot
 * scene last. The loaded sequence data links the steps: it is validated once, then feeds the
 * prefabs, the level loop and the boot scene. Steps that can fail return their status at once, and
 * what was registered before them stays in the world.
 */
#include "game/flow/GameBoot.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DataAssetTypes.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/events/GameEventTypes.h"
#include "game/flow/BootSceneBuilder.h"
#include "game/flow/FlowEvent.h"
#include "game/flow/FlowPrefabs.h"
#include "game/flow/SceneRef.h"
#include "game/flow/SequenceDataSO.h"
#include "game/level/GamePrefabs.h"
#include "game/level/LevelBuilder.h"
#include "game/tutorial/TutorialSetup.h"

namespace GameFlow
{

engine::Status GameBoot::Setup(engine::World& world, const GameBootOptions& options)
{
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(world);
    // The content root and the shared documents are set before the first Load below, so every
    // asset read here goes through them.
    if (options.contentDirectory)
    {
        registry.SetContentDirectory(*options.contentDirectory);
    }
    if (options.documents)
    {
        registry.ShareDocuments(options.documents);
    }
    DataAssetTypes::Register(registry);
    GameEventTypes::Register(registry);
    registry.RegisterType<FlowEvent>();
    registry.RegisterType<SceneRef>();
    registry.RegisterType<SequenceDataSO>();

    // A service the caller installed before Setup is kept; only a missing one is created.
    if (!world.FindService<engine::QualitySettings>())
    {
        world.EmplaceService<engine::QualitySettings>();
    }
    if (!engine::PublisherSdk::Find(world))
    {
        // Without a data folder the notices go to a private folder of the run (never a fixed
        // path in a shared temporary folder, where another user could plant a link).
        engine::PublisherSdk::Install(world, options.dataDirectory.value_or(std::filesystem::path()));
    }
    engine::UiSystem::Of(world);

    auto data = registry.Load<SequenceDataSO>(options.sequenceAsset);
    if (!data)
    {
        return engine::Status::Fail(data.Error());
    }
    // The file's path goes into the check so that its message can name the file. The cast in the
    // level loop relies on this check having passed.
    if (const engine::Status valid = data.Value()->Validate(registry.PathOf(options.sequenceAsset).string());
        !valid)
    {
        return valid;
    }
    auto gameStart = registry.Load<VoidEventChannelSO>("data/channels/GameStart");
    if (!gameStart)
    {
        return engine::Status::Fail(gameStart.Error());
    }
    if (const engine::Status prefabs = FlowPrefabs::Register(world, data.Value()); !prefabs)
    {
        return prefabs;
    }
    if (const engine::Status game = GamePrefabs::Register(world); !game)
    {
        return game;
    }
    const auto& levels = data.Value()->m_Levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        // Validated above: every level is a scene reference with a path.
        const auto& scene = static_cast<const SceneRef&>(*levels[i]);
        // The first level teaches the game: its scene carries the battle guide.
        LevelBuilder::Extras extras;
        // With three levels, level 0 gets the guide and levels 1 and 2 are registered with empty
        // extras.
        if (i == 0)
        {
            extras = [](engine::Scene& battle) { TutorialSetup::AddBattleGuide(battle); };
        }
        LevelBuilder::Register(world, scene.m_ScenePath, static_cast<std::int32_t>(i), std::move(extras));
    }

    engine::Scene& boot = world.Scenes().CreateScene("Boot");
    world.Scenes().SetActiveScene(boot.GetHandle());
    // Stays alive until Setup returns, so it spans whichever build runs below.
    engine::ConstructionScope scope(world);
    if (options.battleOnly)
    {
        BootSceneBuilder::BuildBattleOnly(boot, *data.Value(), gameStart.Value());
    }
    else
    {
        BootSceneBuilder::Build(boot, data.Value()->m_MainMenuDisplayedEventSO, gameStart.Value());
    }
    return engine::Status::Ok();
}

void GameBoot::Quit(engine::World& world)
{
    world.Shutdown();
}

} // namespace GameFlow
