#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine
{
class Scene;
class World;
} // namespace engine

struct LevelData;

/// Turns a level file into a battle scene. Register puts a scene builder under the level's
/// content name ("levels/level_0"), so `Scenes().LoadSceneAsync("levels/level_0")` reads
/// `content/levels/level_0.json` and builds the scene inside the load's construction scope:
/// the played-level record (index, match time, reward, difficulty), the grid, the
/// battleground manager, the platforms, the fall trigger tagged "GameFailedTrigger", both
/// sides' collectible areas with their spawners and collection points, both characters, the
/// level's cannons (aimed through the HUD's crosshair), the navigation surface from the grid and
/// the platforms, and a warm item pool. A level file that
/// cannot be read fails the load with its file, line and field; nothing is built then.
class LevelBuilder
{
public:
    /// Adds what a particular level has beyond the common layout (the first level's guide);
    /// runs on the built scene, inside the load's construction scope.
    using Extras = std::function<void(engine::Scene&)>;

    /// Registers the builder of level `levelName` (content name, without ".json"), played as
    /// level index `levelIndex` of the level list; `extras`, when set, runs after a build that
    /// succeeded.
    static void Register(engine::World& world, const std::string& levelName, std::int32_t levelIndex,
                         Extras extras = {});
    /// Builds `level` into `scene` (what the registered builder does after reading the file).
    static engine::Status Build(engine::Scene& scene, const LevelData& level, const std::string& levelName,
                                std::int32_t levelIndex);
};
