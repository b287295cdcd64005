#pragma once

#include <cstdint>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

/// What the level select needs from the flow's level sequence (the sequence manager, which
/// lives above the screens): the number of levels, the saved progress as a valid level index,
/// what marks a level (a cannon, its stars) and choosing the level that the next continue
/// starts.
class ILevelSequence
{
public:
    virtual ~ILevelSequence() = default;

    /// Number of levels in play order.
    virtual std::int32_t LevelCount() const = 0;
    /// The saved level progress clamped into the level list (0 with no levels).
    virtual std::int32_t LevelProgress() const = 0;
    /// Makes `index` the level the level select's continue starts; false (nothing changed,
    /// an error logged) for an index outside the level list.
    virtual bool SetStartingLevel(std::int32_t index) = 0;
    /// True when level `index` puts a cannon on the player's base (false outside the list; a
    /// sequence that knows no level files says false).
    virtual bool LevelHasCannon(std::int32_t index) const
    {
        (void)index;
        return false;
    }
    /// The best stars won on level `index`, 0 to 3 (0 outside the list or never won).
    virtual std::int32_t LevelStars(std::int32_t index) const
    {
        (void)index;
        return 0;
    }
    /// The stars of every level together.
    virtual std::int32_t TotalStars() const { return 0; }

    /// The level sequence among the world's live components, or null.
    static ILevelSequence* Find(const engine::World& world);
};

} // namespace GameFlow
