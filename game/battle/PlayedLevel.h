#pragma once

#include "engine/scene/Component.h"
#include "game/data/AIDifficulty.h"

#include <cstdint>
#include <string>

namespace engine
{
class World;
} // namespace engine

/// The level a battle scene was built from: its index in the level list, its match time, its
/// reward and the opponent's difficulty. The level builder puts one into every battle scene it builds, so the
/// match reads the values of the level actually played; it goes away with the scene. Ownership: a component
/// of the battle scene.
class PlayedLevel : public engine::Component
{
public:
    std::string m_LevelPath;           ///< the level file's content name ("levels/level_0")
    std::int32_t m_LevelIndex = 0;     ///< index in the level list (0-based), sent with the publisher notices
    std::int32_t m_MatchTime = 0;      ///< match time in seconds
    std::int32_t m_Reward = 0;         ///< base gold reward
    AIDifficulty m_OpponentDifficulty; ///< the opponent's difficulty level, smartness and spread

    /// The played level of the loaded scenes (the first found), or null when none is loaded.
    static PlayedLevel* Find(const engine::World& world);

    void Awake() override;
};
