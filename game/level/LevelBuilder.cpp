/*
 * Builds a playable battle scene from level data in two stages. Register stores a builder under
 * the level's name; when that scene loads, the builder resolves the path, reads the file and hands
 * the result to Build. Build prepares the prefabs and data assets first, then sets up physics,
 * creates the objects, and ends with the navigation surface and the warmed pools. A step that
 * returns a failure ends the build at once. The helpers share no state of their own: they work on
 * the scene, its world and the level data passed to them.
 */
#include "game/level/LevelBuilder.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/grid/GridLayout.h"
#include "engine/nav/NavGridBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ai/AIController.h"
#include "game/ai/AIDifficultySetter.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameLayers.h"
#include "game/battle/PlayedLevel.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/data/WeaponSO.h"
#include "game/data/PlayerDataSO.h"
#include "game/items/CollectibleArea.h"
#include "game/items/CollectibleAreaManager.h"
#include "game/items/CollectibleSpawner.h"
#include "game/level/GamePrefabs.h"
#include "game/level/LevelData.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelOverrides.h"
#include "game/weapons/WeaponSetup.h"

#include <algorithm>
#include <memory>

namespace
{

using engine::Scene;
using engine::SceneObject;
using engine::Vector3;

// A spawner's lattice, centred on its object, and the trigger volume characters enter.
struct SpawnerShape
{
    // AddSpawner copies these three counts to the spawner's grid size in x, its grid size in z and
    // its maximum stack height.
    std::int32_t columns;
    std::int32_t piles;
    std::int32_t layers;
    // Distance between neighbours: x between columns, y between layers, z between piles.
    Vector3 spacing;
    float rate;
};
// Room for 3 * 3 * 4 = 36 bricks. The lattice spans (3 - 1) * 0.55 = 1.1 in x and z, so with the
// margin on both ends the trigger volume is 1.1 + 2 * 0.9 = 2.9 wide and deep. Prewarm multiplies
// the same counts, so a larger lattice also warms a larger pool.
constexpr SpawnerShape kBrickSpawner{3, 3, 4, {0.55f, 0.24f, 0.55f}, 4.0f};
// Room for 3 * 3 * 2 = 18 bombs, with a trigger volume of 2 * 0.65 + 2 * 0.9 = 3.1 in x and z.
constexpr SpawnerShape kBombSpawner{3, 3, 2, {0.65f, 0.6f, 0.65f}, 2.0f};
constexpr float kSpawnerMargin = 0.9f;    // the volume reaches this far beyond the lattice
constexpr float kMinQueryCellSize = 0.5f; // about a character's width
constexpr const char* kCannonWeapon = "data/Weapon";

// The position is in world space even when a parent is given: the parent is attached at creation
// and the position set afterwards. AddSpawner relies on this when it places the pad at the
// spawner's own point plus a small lift.
SceneObject& Place(Scene& scene, const char* name, Vector3 position, engine::Transform* parent = nullptr)
{
    SceneObject& object = scene.CreateObject(name, parent);
    object.GetTransform().SetPosition(position);
    return object;
}

// Creates one spawner under its area: an object on the trigger layer carries the volume and the
// CollectibleSpawner, and a child shows the pad on the ground. The numbers in `shape` feed all
// three, so the lattice, the volume and the pad change size together.
void AddSpawner(Scene& scene, SceneObject& area, const char* name, Vector3 at, const SpawnerShape& shape,
                const std::shared_ptr<InventoryItemDataSO>& kind)
{
    SceneObject& object = Place(scene, name, at, &area.GetTransform());
    object.SetLayer(GameLayers::kTrigger);
    // A row of n columns has n - 1 gaps, so a single column gives a width of 0 and the volume is
    // then made of the margin alone.
    const float width = static_cast<float>(shape.columns - 1) * shape.spacing.x;
    const float depth = static_cast<float>(shape.piles - 1) * shape.spacing.z;
    auto& volume = object.AddComponent<engine::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({width + 2.0f * kSpawnerMargin, 2.0f, depth + 2.0f * kSpawnerMargin});
    // The volume is 2 high, so a centre 1 above the object makes it start at the object's own
    // height and not reach below it.
    volume.SetCenter({0.0f, 1.0f, 0.0f});
    auto& spawner = object.AddComponent<CollectibleSpawner>();
    spawner.m_SpawnerItemDataSO = kind;
    spawner.m_SpawnRate = shape.rate;
    spawner.m_GridSizeX = shape.columns;
    spawner.m_GridSizez = shape.piles;
    spawner.m_MaxStackHeight = shape.layers;
    spawner.m_SpacingX = shape.spacing.x;
    spawner.m_SpacingY = shape.spacing.y;
    spawner.m_SpacingZ = shape.spacing.z;
    // The lattice's lowest corner as an offset from the object: going back half the span in x and
    // z centres the lattice, so the brick spawner starts at -0.55 and ends at 0.55.
    spawner.spawnAreaMin = {-width * 0.5f, 0.15f, -depth * 0.5f};
    auto pad = engine::MakeMaterial("SpawnerPad", {1.0f, 1.0f, 1.0f, 0.35f});
    // The pad's colour has an alpha of 0.35, which needs blending for the ground to show through.
    pad->blend = engine::BlendMode::Transparent;
    // The lift of 0.01 keeps the pad from lying in the same plane as a ground at the spawner's
    // height, where the two surfaces would flicker.
    SceneObject& ring = Place(scene, "Pad", at + Vector3{0.0f, 0.01f, 0.0f}, &object.GetTransform());
    // Repeats the width and depth given to the trigger volume, so a change to one has to be made
    // to the other, or the pad no longer shows where the volume is.
    ring.GetTransform().SetLocalScale({width + 2.0f * kSpawnerMargin, 1.0f, depth + 2.0f * kSpawnerMargin});
    ring.AddComponent<engine::MeshRenderer>(engine::MeshId::Ring, pad).SetCastShadows(false);
}

// The area object itself is not moved, since its children are placed by world position. The scene
// owns all of these objects; the area is only given the addresses of the two collection points,
// which are its own children.
CollectibleArea& AddArea(Scene& scene, const char* name, const LevelSide& side,
                         const std::shared_ptr<InventoryItemDataSO>& brick,
                         const std::shared_ptr<InventoryItemDataSO>& bomb)
{
    SceneObject& object = scene.CreateObject(name);
    auto& area = object.AddComponent<CollectibleArea>();
    AddSpawner(scene, object, "BrickSpawner", side.brickSpawner, kBrickSpawner, brick);
    AddSpawner(scene, object, "BombSpawner", side.bombSpawner, kBombSpawner, bomb);
    area.m_BrickCollectionPoint =
        &Place(scene, "BrickCollectionPoint", side.brickCollectionPoint, &object.GetTransform());
    area.m_BombCollectionPoint =
        &Place(scene, "BombCollectionPoint", side.bombCollectionPoint, &object.GetTransform());
    return area;
}

// The size is applied as the object's scale, which stretches the collider and the box mesh alike,
// so neither gets a size of its own. With a null `material` the box still collides or triggers but
// is not drawn.
void AddBox(Scene& scene, const char* name, const LevelBox& box, int layer, bool trigger,
            const std::shared_ptr<engine::Material>& material)
{
    SceneObject& object = Place(scene, name, box.center);
    object.SetLayer(layer);
    object.GetTransform().SetLocalScale(box.size);
    object.AddComponent<engine::BoxCollider>().SetTrigger(trigger);
    if (material)
    {
        object.AddComponent<engine::MeshRenderer>(engine::MeshId::Box, material);
    }
}

// Switches off the listed pairs only; the others keep the setting the physics world already has.
// Build calls this before it creates the level's objects, so they are under these rules from the
// start.
void SetLayerMatrix(engine::PhysicsWorld& physics)
{
    // Carried and flying items, loose tiles and characters never need to touch each other;
    // the fall trigger and the spawners are for characters only.
    physics.SetLayerCollision(GameLayers::kItem, GameLayers::kCharacter, false);
    // The spawner volumes and the fall trigger share one layer, so this one line keeps items from
    // setting off either kind.
    physics.SetLayerCollision(GameLayers::kItem, GameLayers::kTrigger, false);
    physics.SetLayerCollision(GameLayers::kDebris, GameLayers::kCharacter, false);
    physics.SetLayerCollision(GameLayers::kDebris, GameLayers::kTrigger, false);
    physics.SetLayerCollision(GameLayers::kDebris, GameLayers::kItem, false);
}

// A tile each, and room for everything that comes and goes in a match (items, loose tiles,
// effects), over the field and its platforms: the colliders' storage then holds the field at
// its own size, not grown by doubling to up to twice that.
void ReserveColliders(engine::PhysicsWorld& physics, const LevelData& level)
{
    // Slack on top of the field's own tiles: a field of 10 by 12 cells without holes reserves 120
    // + 1024 = 1144 colliders.
    constexpr std::size_t kMatchColliders = 1024;
    constexpr float kMargin = 2.0f; // spawner volumes and characters reach a little past a platform
    const std::string mask = level.CellMask();
    const auto tiles = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), '#'));
    const float cell = level.grid.cellSize;
    const float halfWidth = static_cast<float>(level.grid.columns) * cell * 0.5f;
    const float halfDepth = static_cast<float>(level.grid.rows) * cell * 0.5f;
    // The field is centred on the origin: 10 columns of cell size 1 reach from x = -5 to x = 5.
    // Heights stay 0 throughout, as only the extent in x and z is gathered.
    engine::Bounds area{{-halfWidth, 0.0f, -halfDepth}, {halfWidth, 0.0f, halfDepth}};
    for (const LevelBox& platform : level.platforms)
    {
        const Vector3 half = platform.size * 0.5f;
        // Stretches the area to each platform's edges. A platform centred at x = 8 and 4 wide ends
        // at x = 10, so an area that ended at 5 now ends at 10, while one that already reached
        // further is left alone.
        area.min = {std::min(area.min.x, platform.center.x - half.x), 0.0f,
                    std::min(area.min.z, platform.center.z - half.z)};
        area.max = {std::max(area.max.x, platform.center.x + half.x), 0.0f,
                    std::max(area.max.z, platform.center.z + half.z)};
    }
    area.min -= Vector3{kMargin, 0.0f, kMargin};
    area.max += Vector3{kMargin, 0.0f, kMargin};
    physics.Reserve(tiles + kMatchColliders, area);
}

// Gives the navigation builder the tiles and the platforms' footprints in the same world
// coordinates, so field and bases become parts of one surface. It works from the level data alone
// and does not look at the scene's objects.
engine::Status BuildNavigation(Scene& scene, const LevelData& level)
{
    const LevelGrid& grid = level.grid;
    const float cell = grid.cellSize;
    // The corner with the lowest x and z, half the field's size from the origin. Cell index 0 lies
    // here, which is why the mask must begin with the near row, as CellMask returns it.
    const Vector3 corner{-static_cast<float>(grid.columns) * cell * 0.5f, 0.0f,
                         -static_cast<float>(grid.rows) * cell * 0.5f};
    engine::NavGridBuilder layout(corner, grid.columns, grid.rows, cell);
    const std::string mask = level.CellMask();
    std::vector<bool> walkable(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
    {
        // One flag per cell in the mask's own order; a hole is not walkable.
        walkable[i] = mask[i] == '#';
    }
    layout.SetVisibleMask(walkable);
    for (const LevelBox& platform : level.platforms)
    {
        const Vector3 half = platform.size * 0.5f;
        // The rectangle is passed as lowest x, lowest z, highest x, highest z. The platform's
        // height is not handed over.
        layout.AddWalkableRect({platform.center.x - half.x, platform.center.z - half.z,
                                platform.center.x + half.x, platform.center.z + half.z});
    }
    return engine::NavMesh::Of(scene).Build(layout);
}

// Fills the item pool for one side, so that copies are ready before the match needs them. A
// template that is not found is skipped without an error: the build still succeeds, only that kind
// is not warmed.
void Prewarm(engine::World& world, Scene& scene, const PlayerDataSO& side)
{
    engine::ObjectPool& pool = engine::ObjectPool::Of(world);
    if (const engine::Prefab* brick = side.BrickTemplate.Find(world))
    {
        // One full brick spawner plus one full back stack, so 36 + kBackStackSlots copies for this
        // side.
        pool.Prewarm(*brick,
                     kBrickSpawner.columns * kBrickSpawner.piles * kBrickSpawner.layers +
                         GamePrefabs::kBackStackSlots,
                     &scene);
    }
    if (const engine::Prefab* bomb = side.BombTemplate.Find(world))
    {
        // The same sum for bombs: 18 in a full spawner plus kFrontStackSlots in the front stack.
        pool.Prewarm(*bomb,
                     kBombSpawner.columns * kBombSpawner.piles * kBombSpawner.layers +
                         GamePrefabs::kFrontStackSlots,
                     &scene);
    }
    if (const engine::Prefab* dummy = side.DummyGroundTemplate.Find(world))
    {
        // A volley of bombs can knock loose a few dozen tiles within one copy's 3 s fall.
        pool.Prewarm(*dummy, 32, &scene);
    }
}

template <typename T>
engine::Result<std::shared_ptr<T>> Asset(engine::World& world, const char* name)
{
    return engine::AssetRegistry::Of(world).Load<T>(name);
}

// The shared data assets a battle scene is made of.
struct LevelAssets
{
    // Both sides' areas receive these same brick and bomb kinds; only the player data differs per
    // side.
    std::shared_ptr<InventoryItemDataSO> brick;
    std::shared_ptr<InventoryItemDataSO> bomb;
    std::shared_ptr<PlayerDataSO> player;
    std::shared_ptr<PlayerDataSO> opponent;
    std::shared_ptr<WeaponSO> cannon; // only loaded for levels with a cannon
};

// Makes all the loads first and then reports the first error in list order. Without a cannon the
// weapon is not requested at all: an Ok result holding null takes its place, so the loop below can
// treat the five results alike.
engine::Result<LevelAssets> LoadAssets(engine::World& world, bool withCannon)
{
    auto brick = Asset<InventoryItemDataSO>(world, "data/items/Brick");
    auto bomb = Asset<InventoryItemDataSO>(world, "data/items/Bomb");
    auto playerData = Asset<PlayerDataSO>(world, "data/players/PlayerData");
    auto opponentData = Asset<PlayerDataSO>(world, "data/players/OpponentData");
    auto cannon = withCannon ? Asset<WeaponSO>(world, kCannonWeapon)
                             : engine::Result<std::shared_ptr<WeaponSO>>::Ok(nullptr);
    // An empty error text is what counts as success here. The values are read only after this loop
    // has found no error.
    for (const std::string* error :
         {&brick.Error(), &bomb.Error(), &playerData.Error(), &opponentData.Error(), &cannon.Error()})
    {
        if (!error->empty())
        {
            return engine::Result<LevelAssets>::Fail(*error);
        }
    }
    return engine::Result<LevelAssets>::Ok(LevelAssets{brick.Value(), bomb.Value(), playerData.Value(),
                                                       opponentData.Value(), cannon.Value()});
}

// The weapon pointer is null for a level without cannons. HasCannon, which decides whether it is
// loaded, looks at the same list as this loop, so the body runs only when the weapon was asked
// for.
void AddCannons(Scene& scene, const LevelData& level, const LevelAssets& assets)
{
    for (const LevelCannon& cannon : level.cannons)
    {
        WeaponSetup::AddCannon(scene, cannon.position, assets.cannon, cannon.launchSpeed);
    }
}

// Keeps what was played with the scene itself, and adds the light. The difficulty is stored here
// and again on the opponent in AddSides, both times from `level.difficulty`, so a new difficulty
// field has to be added in both places.
void AddLevelRecord(Scene& scene, const LevelData& level, const std::string& levelName,
                    std::int32_t levelIndex)
{
    SceneObject& info = scene.CreateObject("Level");
    auto& played = info.AddComponent<PlayedLevel>();
    played.m_LevelPath = levelName;
    played.m_LevelIndex = levelIndex;
    const LevelOverrides* overrides = LevelOverrides::Find(scene.GetWorld());
    // An override wins only when it exists and has its match time set: with 60 there and 180 in
    // the file the match lasts 60 seconds, and without it 180.
    played.m_MatchTime = overrides && overrides->matchTime ? *overrides->matchTime : level.matchTime;
    played.m_Reward = level.reward;
    played.m_OpponentDifficulty.AIDifficultyLevel = level.difficulty.level;
    played.m_OpponentDifficulty.AISmartness = level.difficulty.smartness;
    played.m_OpponentDifficulty.UpgradeLevelDistributionType = level.difficulty.distribution;

    SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetLocalRotation(engine::Quaternion::Euler(52.0f, -32.0f, 0.0f));
    sun.AddComponent<engine::DirectionalLight>();
}

// Creates the battleground and what surrounds it. Only the visibility mask can fail, and it is set
// before the manager, the platforms and the fall trigger are made; its message gets the level's
// name in front.
engine::Status AddField(Scene& scene, const LevelData& level, const std::string& levelName)
{
    SceneObject& gridObject = scene.CreateObject("Grid");
    auto& grid = gridObject.AddComponent<engine::GridLayout>();
    // The size is set before the mask, because the mask holds one character for each cell of that
    // size.
    grid.SetSize(level.grid.columns, level.grid.rows);
    grid.SetCellSize({level.grid.cellSize, level.grid.cellSize});
    if (engine::Status mask = grid.SetVisibilityMask(level.CellMask()); !mask)
    {
        return engine::Status::Fail(levelName + ": " + mask.Error());
    }
    scene.CreateObject("Battleground").AddComponent<BattlegroundManager>();

    // One material is made here and shared by all platforms of the level.
    auto ground = engine::MakeMaterial("Platform", {0.72f, 0.74f, 0.8f, 1.0f});
    for (const LevelBox& platform : level.platforms)
    {
        AddBox(scene, "Platform", platform, GameLayers::kPlatform, false, ground);
    }
    SceneObject& fall = Place(scene, "FallTrigger", level.fallTrigger.center);
    // The tag tells this volume from the spawners, which are triggers on the same layer.
    fall.SetTag(GameLayers::kFailedTriggerTag);
    fall.SetLayer(GameLayers::kTrigger);
    fall.GetTransform().SetLocalScale(level.fallTrigger.size);
    fall.AddComponent<engine::BoxCollider>().SetTrigger(true);
    return engine::Status::Ok();
}

// Creates both collectible areas and both characters. The prefabs must already be registered,
// which Build sees to first: the characters are looked up by name and instantiated directly.
void AddSides(Scene& scene, const LevelData& level, const LevelAssets& assets)
{
    auto& areas = scene.CreateObject("CollectibleAreas").AddComponent<CollectibleAreaManager>();
    areas.m_PlayerCollectibleArea = &AddArea(scene, "PlayerArea", level.player, assets.brick, assets.bomb);
    // The manager takes a list of areas for the opponent's side; a level puts exactly one in it.
    areas.m_AiCollectibleAreas.emplace_back(
        &AddArea(scene, "OpponentArea", level.opponent, assets.brick, assets.bomb));

    engine::PrefabLibrary& prefabs = engine::PrefabLibrary::Of(scene.GetWorld());
    // The sides face each other across the field: the player looks toward +z.
    prefabs.Find(GamePrefabs::kPlayerCharacter)
        ->Instantiate(scene, level.player.start, engine::Quaternion::Identity());
    // Turned half round about the y axis, so the opponent looks toward -z, at the player.
    SceneObject& opponent =
        prefabs.Find(GamePrefabs::kOpponentCharacter)
            ->Instantiate(scene, level.opponent.start, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // Still inside the load's construction scope: the difficulty applies when the scope closes.
    if (auto* difficulty = opponent.GetComponent<AIDifficultySetter>())
    {
        // The prefab is shared by all levels, so the level's values go onto this instance and
        // leave the prefab as it is.
        difficulty->AiDifficultyLevel = level.difficulty.level;
        difficulty->m_AiSmartness = level.difficulty.smartness;
        difficulty->m_UpgradeLevelDistributionType = level.difficulty.distribution;
    }
    if (auto* ai = opponent.GetComponent<AIController>())
    {
        ai->SetAiSmartness(level.difficulty.smartness); // what difficulty 0 keeps
    }
}

} // namespace

// Only stores the builder; the file is read when the scene loads, so a bad level shows up as that
// load's failure, not here. The lambda owns copies of the name and index and takes over `extras`,
// but refers to the world, which must therefore outlive it.
void LevelBuilder::Register(engine::World& world, const std::string& levelName, std::int32_t levelIndex,
                            Extras extras)
{
    world.Scenes().RegisterBuilder(levelName,
                                   [&world, levelName, levelIndex, extras = std::move(extras)](Scene& scene)
                                   {
                                       // The name comes from a scene reference: it must stay
                                       // inside the content folder.
                                       const engine::AssetRegistry& registry =
                                           engine::AssetRegistry::Of(world);
                                       const engine::Result<std::filesystem::path> file =
                                           registry.ContentPath(levelName);
                                       if (!file)
                                       {
                                           return engine::Status::Fail(file.Error());
                                       }
                                       engine::Result<LevelData> level =
                                           LevelLoader::LoadFile(file.Value(), registry);
                                       if (!level)
                                       {
                                           return engine::Status::Fail(level.Error());
                                       }
                                       engine::Status built =
                                           Build(scene, level.Value(), levelName, levelIndex);
                                       // An empty std::function must not be called, so `extras` is
                                       // tested together with the build's result.
                                       if (built && extras)
                                       {
                                           extras(scene);
                                       }
                                       return built;
                                   });
}

// The order matters. Prefabs and assets come first, so a missing one is reported before any object
// is created. The physics settings come before the first collider, so the reserved storage is
// there when colliders arrive. A failure in the field or the navigation returns with objects
// already in the scene, so after a failed status the scene must be taken as incomplete.
engine::Status LevelBuilder::Build(Scene& scene, const LevelData& level, const std::string& levelName,
                                   std::int32_t levelIndex)
{
    engine::World& world = scene.GetWorld();
    if (engine::Status prefabs = GamePrefabs::Register(world); !prefabs)
    {
        return prefabs;
    }
    const engine::Result<LevelAssets> assets = LoadAssets(world, level.HasCannon());
    if (!assets)
    {
        return engine::Status::Fail(assets.Error());
    }
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene);
    // Query cells the size of a tile keep a tile in one cell; far smaller cells would spread
    // every character, item and spawner over hundreds of them (results are the same, only slower).
    physics.SetQueryCellSize(std::max(level.grid.cellSize, kMinQueryCellSize));
    ReserveColliders(physics, level);
    SetLayerMatrix(physics);

    AddLevelRecord(scene, level, levelName, levelIndex);
    if (engine::Status field = AddField(scene, level, levelName); !field)
    {
        return field;
    }
    AddSides(scene, level, assets.Value());
    AddCannons(scene, level, assets.Value());
    if (engine::Status navigation = BuildNavigation(scene, level); !navigation)
    {
        // The level's name and the stage are put in front, so that the message says which level
        // failed and where.
        return engine::Status::Fail(levelName + ": navigation surface: " + navigation.Error());
    }
    // Pools are warmed last, once nothing can fail any more, and once per side, because each
    // side's data names its own templates.
    Prewarm(world, scene, *assets.Value().player);
    Prewarm(world, scene, *assets.Value().opponent);
    return engine::Status::Ok();
}
