#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class DocumentCache;
class World;
} // namespace engine

namespace GameFlow
{

/// How the game is set up in a world.
struct GameBootOptions
{
    std::string sequenceAsset = "flow/Sequence"; ///< the sequence manager's authored settings
    std::optional<std::filesystem::path>
        contentDirectory; ///< content root (default: ContentDirectory::Resolve)
    std::optional<std::filesystem::path>
        dataDirectory;       ///< where the SDK stand-in writes (default: a private folder of the run)
    std::shared_ptr<engine::DocumentCache>
        documents;           ///< parsed content files shared with other worlds (null: each read here)
    bool battleOnly = false; ///< a boot scene for one battle: its preloaded objects and cameras, no flow
};

/// The one entry point that turns a world into the game, the same for every session (window,
/// headless runs, benchmarks, tests): registers the asset types, makes sure the services
/// the game needs exist (quality settings, the publisher SDK stand-in, the UI), loads and
/// checks the sequence settings, registers the flow's and the battle's prefabs and a scene
/// builder for every level of the sequence (LevelBuilder), and builds the boot scene, whose
/// BootLoader starts the flow on the first frame after the SDK reports ready. A battle-only
/// boot scene holds the same preloaded objects (saves, audio, UI, wallet) and cameras without
/// the flow, for a battle started straight from its level file. The key-value
/// store is the caller's choice: open the persistent one first (StoreService::OpenPersistent)
/// or get the in-memory one. Ownership: nothing; everything belongs to the world.
class GameBoot
{
public:
    /// Sets the game up in `world`; a failure names the file and field at fault and leaves no
    /// boot scene behind.
    static engine::Status Setup(engine::World& world, const GameBootOptions& options = {});
    /// The normal way out (window closed, SIGINT, SIGTERM): tears every scene down, boot scene
    /// included, so every manager's OnDisable runs and saves what it holds. The world runs no
    /// more frames afterwards.
    static void Quit(engine::World& world);
};

} // namespace GameFlow
