#pragma once

#include "engine/scene/WorldService.h"

#include <cstdint>
#include <optional>

namespace engine
{
class World;
} // namespace engine

/// What a run changes in every level it builds: a short match time, so that a test or a
/// balance check can play each level to a result in seconds. The level builder reads it; the
/// level files stay as they are. Ownership: a world service holding plain values.
class LevelOverrides : public engine::WorldService
{
public:
    std::optional<std::int32_t> matchTime; ///< seconds of every match instead of the level's own

    /// The overrides of `world`, added on first use.
    static LevelOverrides& Of(engine::World& world);
    /// The overrides of `world`, or null when none were set.
    static const LevelOverrides* Find(const engine::World& world);
};
