#pragma once

#include "game/ui/UiRootBuilder.h"

#include <functional>
#include <memory>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

class SequenceDataSO;

/// Registers the prefabs of the boot scene's objects in the world's library: "SequenceManager"
/// (its fields from the sequence data), "SaveManager", "AudioManager" (music and effect players,
/// a clip for every sound id), "QualityManager", "AppPauseDetector" and the UI ("UIRoot",
/// "LevelSelectButton"). Ownership: the library owns the prefabs; they share the data asset.
class FlowPrefabs
{
public:
    /// What the boot wires into the prefabs besides the sequence data.
    struct Hooks
    {
        std::function<void()> startGame;         ///< starts a match (the match controller)
        UiRootBuilder::HudDecorator decorateHud; ///< adds the match widgets to the battle screen
    };

    /// Registers every prefab named above.
    static void Register(engine::World& world, std::shared_ptr<const SequenceDataSO> data, Hooks hooks);

    static constexpr const char* kSequenceManager = "SequenceManager"; ///< the sequence manager's prefab
};

} // namespace GameFlow
