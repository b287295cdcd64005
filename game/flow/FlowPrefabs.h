#pragma once

#include "engine/core/Result.h"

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
/// "LevelSelectButton"), whose battle screen carries the match countdown. Ownership: the
/// library owns the prefabs; they share the data asset.
class FlowPrefabs
{
public:
    /// Registers every prefab named above; fails when an asset the countdown needs cannot be loaded.
    static engine::Status Register(engine::World& world, std::shared_ptr<const SequenceDataSO> data);

    static constexpr const char* kSequenceManager = "SequenceManager"; ///< the sequence manager's prefab
};

} // namespace GameFlow
