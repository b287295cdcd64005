#pragma once

#include "engine/core/Result.h"
#include "game/level/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{
class AssetRegistry;
class JsonDocument;
} // namespace engine

/// Reads level files strictly: every field present, no unknown members, no member given
/// twice, and the values make a playable level that the game's numbers can hold (a grid of
/// 1–256 by 1–256 cells whose lines match its size and hold only '#' and '.', a cell size of
/// 0.25–16, a match time of 1–3,600 s, a reward of 0–1,000,000, a smartness from 0 to 1, every
/// position within ±10,000, boxes of positive size up to 10,000, at most 4,096 platforms, at
/// most 4 cannons launching at 1–100 units a second).
/// Files are regular files of at most 4 MiB. Every failure reads
/// "file:line:column: field "path": what is wrong".
class LevelLoader
{
public:
    static constexpr std::int32_t kMaxGridSide = 256;             ///< most cells along either side
    static constexpr float kMinCellSize = 0.25f;                  ///< narrowest cell (world units)
    static constexpr float kMaxCellSize = 16.0f;                  ///< widest cell (world units)
    static constexpr std::int32_t kMaxMatchTime = 3600;           ///< longest match (seconds)
    static constexpr std::int32_t kMaxReward = 1'000'000;         ///< largest base reward (gold)
    static constexpr std::int32_t kMaxDifficultyLevel = 100;      ///< highest opponent level
    static constexpr float kMaxCoordinate = 10'000.0f;            ///< largest |coordinate| and size
    static constexpr std::size_t kMaxPlatforms = 4096;            ///< most platforms
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024; ///< largest level file
    static constexpr std::size_t kMaxCannons = 4;               ///< most cannons
    static constexpr float kMaxLaunchSpeed = 100.0f;            ///< fastest cannon ball (units a second)

    /// Parses and checks `text`; `source` names it in messages.
    static engine::Result<LevelData> Parse(std::string text, std::string source);
    /// Reads and checks a level file.
    static engine::Result<LevelData> LoadFile(const std::filesystem::path& file);
    /// Reads and checks a level file through `registry` (parsed once for every world that
    /// shares the registry's documents).
    static engine::Result<LevelData> LoadFile(const std::filesystem::path& file,
                                              const engine::AssetRegistry& registry);

private:
    static engine::Result<LevelData> FromDocument(const engine::JsonDocument& document);
};
