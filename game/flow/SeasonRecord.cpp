/*
 * Turns the stored star list into one bounded value per level and stages a won level's result.
 * StageWin builds on ReadStars, so the list it writes back is already clamped and sized to the
 * level count. Nothing here writes to the store itself: changes only go into the caller's batch.
 */
#include "game/flow/SeasonRecord.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
#include "engine/store/StoreBatch.h"
#include "game/battle/GameManager.h"
#include "game/save/KeyValueStoreUtils.h"

#include <algorithm>
#include <numeric>

namespace GameFlow
{

namespace
{

struct LevelStars
{
    std::vector<std::int32_t> stars;

    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("stars", stars);
    }
};

} // namespace

std::int32_t SeasonRecord::StarsOfLastMatch(const engine::World& world)
{
    const GameManager* match = GameManager::Registered(world);
    // A kept result below 1 is raised to 1, as a won match earns at least one star.
    return match ? std::max(match->LastResult().Stars(), 1) : 1;
}

std::vector<std::int32_t> SeasonRecord::ReadStars(const engine::KeyValueStore& store, std::int32_t levelCount,
                                                  engine::Log& log)
{
    const LevelStars stored = KeyValueStoreUtils::Read<LevelStars>(store, kLevelStars, log);
    std::vector<std::int32_t> stars(static_cast<std::size_t>(std::max(levelCount, 0)), 0);
    // Surplus entries count as odd; a short list does not, its missing levels just stay 0. With 3
    // levels, stored {2, 5} gives {2, 3, 0} and a warning for the 5.
    bool odd = stored.stars.size() > stars.size();
    for (std::size_t i = 0; i < stars.size() && i < stored.stars.size(); ++i)
    {
        const std::int32_t s = stored.stars[i];
        odd |= s < 0 || s > kMaxStars;
        stars[i] = std::clamp(s, 0, kMaxStars);
    }
    if (odd)
    {
        log.Warning(store.Describe() + " key \"" + std::string(kLevelStars) +
                    "\": stars out of range or beyond the " + std::to_string(levelCount) +
                    " levels are left out");
    }
    return stars;
}

SeasonRecord::Win SeasonRecord::StageWin(const engine::KeyValueStore& store, engine::Log& log,
                                         engine::StoreBatch& batch, std::int32_t index, std::int32_t levelCount,
                                         std::int32_t stars)
{
    std::vector<std::int32_t> all = ReadStars(store, levelCount, log);
    Win win;
    win.stars = std::clamp(stars, 1, kMaxStars);
    if (index >= 0 && index < levelCount)
    {
        auto& best = all[static_cast<std::size_t>(index)];
        // A weaker replay keeps the old best: 3 stored and 1 won stays 3.
        best = std::max(best, win.stars);
    }
    batch.SetString(kLevelStars, engine::JsonWriter::Write(LevelStars{all}));
    win.totalStars = std::accumulate(all.begin(), all.end(), 0);
    // The stored flag makes this happen once: later wins of the last level read 1 and skip it.
    if (index == levelCount - 1 && store.GetInt(kSeasonComplete, 0) == 0)
    {
        batch.SetInt(kSeasonComplete, 1);
        win.seasonComplete = true;
    }
    return win;
}

} // namespace GameFlow
