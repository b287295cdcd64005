#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{
class KeyValueStore;
class Log;
class StoreBatch;
class World;
} // namespace engine

namespace GameFlow
{

/// Stars and the season's end. A won level earns the stars its result card shows (one to
/// three by the player's share of the tiles, MatchOutcome); the best of every level is kept in "LevelStars" (JSON text {"stars": [..]}, one number per level), and
/// "SeasonComplete" turns 1 the first time the last level is won. Both are written with the
/// rest of the win in its one batch. A damaged or odd "LevelStars" reads as no stars where it
/// cannot be used, with a warning. Ownership: stateless.
class SeasonRecord
{
public:
    static constexpr std::string_view kLevelStars = "LevelStars";         ///< key of the stars per level
    static constexpr std::string_view kSeasonComplete = "SeasonComplete"; ///< key: 1 once the season ended
    static constexpr std::int32_t kMaxStars = 3;   ///< stars a level can earn

    /// What a win stages.
    struct Win
    {
        std::int32_t stars = 0;          ///< stars of this win
        std::int32_t totalStars = 0;     ///< the season's stars with this win's best kept
        bool seasonComplete = false;     ///< the first win of the last level
    };

    /// Stars of the match that just ended, as its result card shows them (1 when no match
    /// controller kept a result).
    static std::int32_t StarsOfLastMatch(const engine::World& world);
    /// The stars of each of `levelCount` levels as `store` holds them (0 where none).
    static std::vector<std::int32_t> ReadStars(const engine::KeyValueStore& store, std::int32_t levelCount,
                                               engine::Log& log);
    /// Puts level `index`'s win with `stars` into `batch` (its best stars kept, the season's
    /// end marked on the first win of the last level) and says what it staged.
    static Win StageWin(const engine::KeyValueStore& store, engine::Log& log, engine::StoreBatch& batch,
                        std::int32_t index, std::int32_t levelCount, std::int32_t stars);
};

} // namespace GameFlow
