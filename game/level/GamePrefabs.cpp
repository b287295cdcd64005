#include "game/level/GamePrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/FlashPulse.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ai/AIController.h"
#include "game/audio/EffectCue.h"
#include "game/ai/AIDifficultySetter.h"
#include "game/battle/GameLayers.h"
#include "game/battle/Ground.h"
#include "game/battle/GroundVisual.h"
#include "game/battle/PlayerGround.h"
#include "game/character/Character.h"
#include "game/character/CharacterVisual.h"
#include "game/character/GroundBuilder.h"
#include "game/character/MaterialLibrary.h"
#include "game/character/PlayerController.h"
#include "game/data/AIDifficultySO.h"
#include "game/data/BattleDataSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/data/PlayerDataSO.h"
#include "game/data/SkinCatalogSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/items/AutoDespawn.h"
#include "game/items/BattleInventorySystem.h"
#include "game/items/Bomb.h"
#include "game/items/BombVisual.h"
#include "game/items/Brick.h"
#include "game/items/StackController.h"
#include "game/skins/CharacterSkin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace
{

using engine::Color;
using engine::Material;
using engine::MeshId;
using engine::SceneObject;
using engine::Vector3;

// Everything the factories read, loaded once.
struct Content
{
    std::shared_ptr<InventoryItemDataSO> brick;
    std::shared_ptr<InventoryItemDataSO> bomb;
    std::shared_ptr<VoidEventChannelSO> gameStart;
    std::shared_ptr<SceneObjectEventChannelSO> battleProgress;
    std::shared_ptr<AIDifficultySO> difficulties;
    std::shared_ptr<StatsProgressionSO> speedCurve;
    std::shared_ptr<StatsProgressionSO> bombCurve;
    std::shared_ptr<StatsProgressionSO> brickCurve;
    std::shared_ptr<Material> spark; // fuse sparks and explosion sparks
    std::shared_ptr<Material> edge;  // the field-edge strips
    std::shared_ptr<SkinCatalogSO> skins;
    std::shared_ptr<VoidEventChannelSO> skinEquipped;
};

constexpr const char* kSkinCatalog = "data/skins/Skins";

constexpr int kExplosionSparks = 12;
// Clips the audio backend synthesises, with their lengths (the effects that play them stay
// until they are heard out).
constexpr const char* kExplosionClip = "BombExplosion";
constexpr const char* kTileBreakClip = "WoodBoxBreakSound";
constexpr const char* kFuseClip = "BombFuse";
constexpr const char* kPickupClip = "Pickup";
constexpr const char* kBrickClip = "BrickPlace";
constexpr const char* kRebuiltClip = "TileRebuilt";
constexpr float kExplosionClipSeconds = 1.2f;
constexpr float kBrickClipSeconds = 0.2f;
constexpr float kRebuiltClipSeconds = 0.45f;

// The ring round a character's feet: outer radius 0.5 × this.
constexpr float kMarkerScale = 1.5f;
// How far a character's body colour is turned from its side's (degrees on the colour wheel).
constexpr float kBodyHueTurn = -28.0f;

GameFlow::EffectCue& AddCue(SceneObject& root, const char* clip, float volume, bool onEnable = true)
{
    root.AddComponent<engine::AudioSource>();
    auto& cue = root.AddComponent<GameFlow::EffectCue>();
    cue.m_Clip = clip;
    cue.m_VolumeScale = volume;
    cue.m_PlayOnEnable = onEnable;
    return cue;
}

// `c` turned by `degrees` round the grey axis: another hue of the same lightness.
Color TurnHue(Color c, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    const float k = (1.0f - std::cos(a)) / 3.0f;
    const float s = std::sqrt(1.0f / 3.0f) * std::sin(a);
    const float m0 = std::cos(a) + k;
    const float m1 = k - s;
    const float m2 = k + s;
    return {std::clamp(c.r * m0 + c.g * m1 + c.b * m2, 0.0f, 1.0f),
            std::clamp(c.r * m2 + c.g * m0 + c.b * m1, 0.0f, 1.0f),
            std::clamp(c.r * m1 + c.g * m2 + c.b * m0, 0.0f, 1.0f), c.a};
}

// One side's data and looks.
struct Side
{
    std::shared_ptr<PlayerDataSO> data;
    std::shared_ptr<BattleDataSO> battle;
    std::shared_ptr<Material> tile;
    std::shared_ptr<const GroundVisual::StageMaterials> tileStages; // intact … most damaged, shared by its tiles
    std::shared_ptr<Material> brick;
    std::shared_ptr<Material> bomb;
    std::shared_ptr<Material> marker; // the ring round the character's feet
    bool player = false;
};

template <typename T>
engine::Status Load(engine::World& world, std::shared_ptr<T>& out, const char* name)
{
    auto loaded = engine::AssetRegistry::Of(world).Load<T>(name);
    if (!loaded)
    {
        return engine::Status::Fail(loaded.Error());
    }
    out = loaded.Value();
    return engine::Status::Ok();
}

std::shared_ptr<Material> Tinted(std::string name, Color color, float lighten)
{
    const Color c{color.r + (1.0f - color.r) * lighten, color.g + (1.0f - color.g) * lighten,
                  color.b + (1.0f - color.b) * lighten, 1.0f};
    return engine::MakeMaterial(std::move(name), c);
}

SceneObject& Child(SceneObject& parent, const char* name, Vector3 localPosition)
{
    SceneObject& child = parent.GetScene().CreateObject(name, &parent.GetTransform());
    child.GetTransform().SetLocalPosition(localPosition);
    return child;
}

void BuildTile(SceneObject& root, const Content& content, const Side& side)
{
    root.SetLayer(GameLayers::kGround);
    auto& volume = root.AddComponent<engine::BoxCollider>();
    volume.SetSize({1.0f, GamePrefabs::kTileDepth, 1.0f});
    volume.SetCenter({0.0f, -GamePrefabs::kTileDepth * 0.5f, 0.0f});
    auto& ground = root.AddComponent<Ground>();
    ground.m_RequiredBricksToBuildGround = 3;
    ground.m_RequiredInventoryItemDataSO = content.brick;
    ground.m_WalkableVolume = &volume;
    // One model per damage stage; the visual shows the one the health calls for.
    auto& visual = root.AddComponent<GroundVisual>();
    visual.m_Ground = &ground;
    visual.m_DummyBodyGroundTemplate = side.data->DummyGroundTemplate;
    visual.m_BrickLandedFxTemplate = engine::PrefabRef(GamePrefabs::kBrickLandedFx);
    visual.m_RebuiltFxTemplate = engine::PrefabRef(GamePrefabs::kTileRebuiltFx);
    visual.m_EdgeMaterial = content.edge;
    visual.m_GroundModelVisualStages = side.tileStages;
    visual.m_GroundModel = &root.AddComponent<engine::MeshRenderer>(MeshId::Tile, side.tileStages->front());
}

void BuildDummyTile(SceneObject& root, const Side& side)
{
    root.SetLayer(GameLayers::kDebris);
    auto& volume = root.AddComponent<engine::BoxCollider>();
    volume.SetSize({0.9f, GamePrefabs::kTileDepth * 0.9f, 0.9f});
    volume.SetCenter({0.0f, -GamePrefabs::kTileDepth * 0.5f, 0.0f});
    root.AddComponent<engine::Rigidbody>().SetMass(2.0f);
    root.AddComponent<AutoDespawn>();
    root.AddComponent<engine::MeshRenderer>(MeshId::Tile, side.tile);
    AddCue(root, kTileBreakClip, 0.6f);
}

void BuildBrick(SceneObject& root, const Content& content, const Side& side)
{
    root.SetLayer(GameLayers::kItem);
    auto& volume = root.AddComponent<engine::BoxCollider>();
    volume.SetSize({0.5f, 0.22f, 0.26f});
    volume.SetTrigger(true);
    root.AddComponent<Brick>().m_InventoryItemDataSO = content.brick;
    root.AddComponent<engine::MeshRenderer>(MeshId::Brick, side.brick);
}

void BuildBomb(SceneObject& root, const Content& content, const Side& side)
{
    root.SetLayer(GameLayers::kItem);
    auto& bomb = root.AddComponent<Bomb>();
    bomb.m_InventoryItemDataSO = content.bomb;
    auto& body = root.AddComponent<engine::MeshRenderer>(MeshId::Bomb, side.bomb);
    SceneObject& fuse = Child(root, "Fuse", {0.0f, 0.62f, 0.0f});
    fuse.GetTransform().SetLocalScale({0.25f, 0.25f, 0.25f});
    fuse.AddComponent<engine::MeshRenderer>(MeshId::Particle, content.spark).SetCastShadows(false);
    // While the fuse burns, its cap glows and cools and the spark on it throbs.
    fuse.AddComponent<engine::FlashPulse>().SetTarget(body);
    auto& visual = root.AddComponent<BombVisual>();
    visual.m_Bomb = &bomb;
    visual.m_FuseFxGO = &fuse;
    visual.m_ExplosionFxTemplate = engine::PrefabRef(GamePrefabs::kExplosionFx);
    visual.m_FuseCue = &AddCue(root, kFuseClip, 0.5f, false);
}

// A sound of a moment on the field, heard out before the pool takes it back.
void BuildSoundFx(SceneObject& root, const char* clip, float volume, float seconds)
{
    root.AddComponent<AutoDespawn>().m_DespawnDelay = seconds;
    AddCue(root, clip, volume);
}

// A swelling flash with a ring of sparks thrown up and out, gone before the pool takes it back.
void BuildExplosion(SceneObject& root, const std::shared_ptr<Material>& flash, const std::shared_ptr<Material>& spark)
{
    auto& burst = root.AddComponent<engine::ParticleBurst>();
    SceneObject& core = Child(root, "Flash", {0.0f, 0.4f, 0.0f});
    auto& coreRenderer = core.AddComponent<engine::MeshRenderer>(MeshId::Particle, flash);
    coreRenderer.SetCastShadows(false);
    burst.SetCore(coreRenderer);
    burst.AddSparkRing(kExplosionSparks, MeshId::Particle, spark);
    // The effect outlives its sparks until the blast has been heard out.
    root.AddComponent<AutoDespawn>().m_DespawnDelay = std::max(burst.m_Duration, kExplosionClipSeconds) + 0.05f;
    AddCue(root, kExplosionClip, 1.0f);
}

StackController& AddStack(SceneObject& root, const char* name, Vector3 at, int columns, int piles, int height,
                          Vector3 spacing)
{
    auto& stack = Child(root, name, at).AddComponent<StackController>();
    stack.m_GridSizeX = columns;
    stack.m_GridSizeZ = piles;
    stack.m_MaxStackHeight = height;
    stack.m_SpacingX = spacing.x;
    stack.m_SpacingY = spacing.y;
    stack.m_SpacingZ = spacing.z;
    stack.spawnAreaMin = {-(static_cast<float>(columns) - 1.0f) * spacing.x * 0.5f, 0.0f,
                          -(static_cast<float>(piles) - 1.0f) * spacing.z * 0.5f};
    return stack;
}

void BuildCharacter(SceneObject& root, const Content& content, const Side& side)
{
    root.SetLayer(GameLayers::kCharacter);
    if (side.player)
    {
        root.SetTag(GameLayers::kPlayerTag);
    }
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.2f);
    capsule.SetCenter({0.0f, 0.6f, 0.0f});
    root.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
    root.AddComponent<BattleInventorySystem>();

    SceneObject& body = Child(root, "Body", {});
    body.AddComponent<engine::Animator>();
    auto& bodyRenderer = body.AddComponent<engine::CharacterRig>(nullptr);
    // Bricks ride on the back in four piles of six — low enough that the camera behind the
    // character still sees it over a full load — bombs in one pile in front.
    static_assert(2 * 2 * 6 == GamePrefabs::kBackStackSlots && 6 == GamePrefabs::kFrontStackSlots);
    StackController& back =
        AddStack(root, "BackStack", {0.0f, 0.35f, -0.5f}, 2, 2, 6, {0.5f, 0.22f, 0.27f});
    StackController& front = AddStack(root, "FrontStack", {0.0f, 0.4f, 0.55f}, 1, 1, 6, {0.6f, 0.5f, 0.6f});

    auto& character = root.AddComponent<Character>();
    character.m_CharacterBattleDataSO = side.battle;
    character.m_PlayerDataSO = side.data;
    character.m_StackFrontController = &front;
    character.m_StackBackController = &back;

    auto& ledger = root.AddComponent<PlayerGround>();
    ledger.m_GameStartEventSO = content.gameStart;
    ledger.m_BattleProgressUpdateEventSO = content.battleProgress;

    auto& builder = root.AddComponent<GroundBuilder>();
    builder.m_LayerMask = GameLayers::kGroundMask;
    builder.m_BuildMaterial = content.brick; // what BuildTile's tiles ask for

    if (side.player)
    {
        root.AddComponent<PlayerController>();
    }
    else
    {
        auto& ai = root.AddComponent<AIController>();
        ai.m_GroundLayer = GameLayers::kGroundMask;
        ai.m_BrickInventoryItemDataSO = content.brick;
        ai.m_BombInventoryItemDataSO = content.bomb;
        ai.SetStoppingDistance(0.1f);
        // Full speed at once and turns on the spot: an opponent that eased into its turns would
        // drift wide of path corners that hug the holes (at its fastest by more than a tile).
        ai.SetAcceleration(0.0f);
        ai.SetDeceleration(0.0f);
        // The opponent grows along the same curves as the player's upgrades; the level builder
        // sets the level, smartness and spread from the level file.
        auto& difficulty = root.AddComponent<AIDifficultySetter>();
        difficulty.AIDifficultySO = content.difficulties;
        difficulty.m_MoveSpeedProgressionSO = content.speedCurve;
        difficulty.m_BombProgressionSO = content.bombCurve;
        difficulty.m_BrickStackProgressionSO = content.brickCurve;
        difficulty.AiDifficultyLevel = 0;
    }

    auto& visual = root.AddComponent<CharacterVisual>();
    visual.m_Character = &character;
    visual.m_MeshRenderer = &bodyRenderer;

    SceneObject& marker = Child(root, "Marker", {0.0f, 0.02f, 0.0f});
    marker.GetTransform().SetLocalScale({kMarkerScale, 1.0f, kMarkerScale});
    marker.AddComponent<engine::MeshRenderer>(MeshId::Ring, side.marker).SetCastShadows(false);
    if (side.player)
    {
        // The opponent's pick-ups would only be noise: the player hears its own.
        character.m_PickupCue = &AddCue(root, kPickupClip, 0.5f, false);
        // The player's character wears the skin bought in the shop, its bricks in its colour.
        auto& skin = root.AddComponent<CharacterSkin>();
        skin.m_Rig = &bodyRenderer;
        skin.m_StackMaterial = side.brick;
        skin.m_Catalog = content.skins;
        skin.m_SkinEquippedEventSO = content.skinEquipped;
    }
}

void RegisterSide(engine::PrefabLibrary& library, const Content& content, const Side& side)
{
    const PlayerDataSO& data = *side.data;
    library.Register(data.GroundTemplate.GetName(),
                     [content, side](SceneObject& root) { BuildTile(root, content, side); });
    library.Register(data.DummyGroundTemplate.GetName(),
                     [side](SceneObject& root) { BuildDummyTile(root, side); });
    library.Register(data.BrickTemplate.GetName(),
                     [content, side](SceneObject& root) { BuildBrick(root, content, side); });
    library.Register(data.BombTemplate.GetName(),
                     [content, side](SceneObject& root) { BuildBomb(root, content, side); });
    library.Register(side.player ? GamePrefabs::kPlayerCharacter : GamePrefabs::kOpponentCharacter,
                     [content, side](SceneObject& root) { BuildCharacter(root, content, side); });
}

engine::Status LoadSide(engine::World& world, Side& side, const char* data, const char* battle)
{
    if (engine::Status s = Load(world, side.data, data); !s)
    {
        return s;
    }
    if (engine::Status s = Load(world, side.battle, battle); !s)
    {
        return s;
    }
    const Color color = side.data->playerColor;
    side.tile = Tinted(side.data->playerName + "Tile", color, 0.25f);
    side.tile->checker = 0.5f;
    GroundVisual::StageMaterials stages(GamePrefabs::kTileStages);
    for (std::size_t i = 0; i < stages.size(); ++i)
    {
        auto stage = std::make_shared<Material>(*side.tile);
        stage->damage = static_cast<float>(i) / static_cast<float>(stages.size());
        stages[i] = i == 0 ? side.tile : stage;
    }
    side.tileStages = std::make_shared<const GroundVisual::StageMaterials>(std::move(stages));
    side.brick = Tinted(side.data->playerName + "Brick", color, 0.45f);
    side.bomb = Tinted(side.data->playerName + "Bomb", color, 0.0f);
    side.bomb->accentColor = {1.0f, 0.78f, 0.25f, 1.0f};
    const Color body = TurnHue(color, kBodyHueTurn);
    MaterialLibrary::Of(world).Register(side.data->playerMaterial,
                                        Tinted(side.data->playerMaterial, body, 0.05f));
    side.marker = Tinted(side.data->playerName + "Marker", body, 0.1f);
    side.marker->emission = body.Scaled(0.8f);
    return engine::Status::Ok();
}

} // namespace

engine::Status GamePrefabs::Register(engine::World& world)
{
    engine::PrefabLibrary& library = engine::PrefabLibrary::Of(world);
    if (library.Find(kPlayerCharacter))
    {
        return engine::Status::Ok();
    }
    Content content;
    Side player;
    player.player = true;
    Side opponent;
    for (engine::Status s :
         {Load(world, content.brick, "data/items/Brick"), Load(world, content.bomb, "data/items/Bomb"),
          Load(world, content.gameStart, "data/channels/GameStart"),
          Load(world, content.battleProgress, "data/channels/BattleProgress"),
          Load(world, content.difficulties, "data/AIDifficulty"),
          Load(world, content.speedCurve, "data/progression/SpeedProgression"),
          Load(world, content.bombCurve, "data/progression/BombProgression"),
          Load(world, content.brickCurve, "data/progression/BrickProgression"),
          Load(world, content.skins, kSkinCatalog), Load(world, content.skinEquipped, "data/channels/SkinEquipped"),
          LoadSide(world, player, "data/players/PlayerData", "data/battle/PlayerBattleData"),
          LoadSide(world, opponent, "data/players/OpponentData", "data/battle/OpponentBattleData")})
    {
        if (!s)
        {
            return s;
        }
    }
    if (engine::Status checked = content.skins->Validate(std::string(kSkinCatalog) + ".json"); !checked)
    {
        return checked;
    }
    // Blended rather than added, so that sparks and flash stay orange over the bright tiles
    // instead of washing out to white.
    content.spark = engine::MakeMaterial("Spark", {1.0f, 0.72f, 0.2f, 1.0f});
    content.spark->blend = engine::BlendMode::Transparent;
    content.spark->emission = {1.0f, 0.55f, 0.1f, 1.0f};
    auto flash = engine::MakeMaterial("Explosion", {1.0f, 0.85f, 0.45f, 0.9f});
    flash->blend = engine::BlendMode::Transparent;
    flash->emission = {1.0f, 0.6f, 0.2f, 1.0f};
    library.Register(kExplosionFx,
                     [flash, spark = content.spark](SceneObject& root) { BuildExplosion(root, flash, spark); });
    library.Register(kBrickLandedFx, [](SceneObject& root) { BuildSoundFx(root, kBrickClip, 0.45f, kBrickClipSeconds); });
    library.Register(kTileRebuiltFx,
                     [](SceneObject& root) { BuildSoundFx(root, kRebuiltClip, 0.6f, kRebuiltClipSeconds); });
    // Pale and a little self-lit, so the edge reads on either side's colour and in shadow.
    content.edge = engine::MakeMaterial("FieldEdge", {0.98f, 0.93f, 0.72f, 1.0f});
    content.edge->emission = {0.25f, 0.22f, 0.12f, 1.0f};
    RegisterSide(library, content, opponent);
    // The player's character goes last: its presence marks the whole set as registered.
    RegisterSide(library, content, player);
    return engine::Status::Ok();
}
