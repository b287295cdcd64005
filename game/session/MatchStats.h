#pragma once

#include "engine/core/Handle.h"
#include "game/battle/GroundState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class World;
} // namespace engine

class BattleInventorySystem;
class BattlegroundManager;
class Character;
class Ground;
class IntEventChannelSO;
class VoidEventChannelSO;

/// How a match ended for the player.
enum class MatchResult : std::uint8_t
{
    Unfinished, ///< still running (or given up on)
    Won,        ///< time ran out with the player ahead (ties go to the player)
    Lost,       ///< time ran out with the opponent ahead
    Fell,       ///< the player fell off the battleground
};

/// The figures of one match, per side where it has sides.
struct MatchFigures
{
    MatchResult result = MatchResult::Unfinished; ///< how it ended
    std::int32_t playerTiles = 0;                 ///< tiles the player owned at the end
    std::int32_t opponentTiles = 0;               ///< tiles the opponent owned at the end
    std::int32_t playerBombs = 0;                 ///< bombs the player dropped
    std::int32_t opponentBombs = 0;               ///< bombs the opponent dropped
    std::int32_t playerRebuilt = 0;               ///< destroyed tiles the player rebuilt
    std::int32_t opponentRebuilt = 0;             ///< destroyed tiles the opponent rebuilt
    std::int32_t tilesDestroyed = 0;              ///< tiles destroyed, by anyone
    std::int32_t goldPaid = 0;                    ///< gold the match paid the player
    double matchSeconds = 0.0;                    ///< game seconds from the start of watching to the result
    std::int32_t levelIndex = -1;                 ///< the level played (-1: not known)
    std::string levelPath;                        ///< its scene ("levels/level_0")
};

/// Watches a running match from outside and counts: bombs dropped (a side's carried bombs going
/// down), tiles destroyed and rebuilt (the tiles' own notices, rebuilt ones credited to their
/// new owner), the gold the match paid, and the result (the match's won and lost channels; a loss the
/// player's fall caused counts as a fall); the tile counts are taken when the result comes. Attach once the
/// battle is laid out, Poll after every frame. Ownership: a value borrowing the world; listens to the tiles
/// and channels until Detach or destruction.
class MatchStats
{
public:
    explicit MatchStats(engine::World& world) : m_World(world) {}
    ~MatchStats() { Detach(); }
    MatchStats(const MatchStats&) = delete;
    MatchStats& operator=(const MatchStats&) = delete;

    /// Starts watching the battle of the world; false when none is laid out yet.
    bool Attach();
    /// Stops listening (before the battle scene goes).
    void Detach();
    /// Takes this frame's bomb counts.
    void Poll();
    /// True between Attach and Detach.
    bool Attached() const { return m_Attached; }
    /// True when watching the battle of `battleground`.
    bool IsWatching(const BattlegroundManager* battleground) const
    {
        return battleground && m_Battleground.Get() == battleground;
    }
    /// True once the match has a result.
    bool Finished() const { return m_Figures.result != MatchResult::Unfinished; }
    /// The figures so far.
    const MatchFigures& Figures() const { return m_Figures; }

private:
    void OnTileChanged(Ground& tile, GroundState state);
    void OnWon() { End(MatchResult::Won); }
    void OnLost() { End(MatchResult::Lost); }
    void OnFell();
    void OnGold(std::int32_t gold);
    void End(MatchResult result);
    BattleInventorySystem* FindInventory(bool player) const;
    std::int32_t CarriedBombs(bool player) const;

    engine::World& m_World;
    std::shared_ptr<IntEventChannelSO> m_Gold;
    std::shared_ptr<VoidEventChannelSO> m_Won;
    std::shared_ptr<VoidEventChannelSO> m_Lost;
    engine::Handle<Character> m_Player;
    engine::Handle<BattlegroundManager> m_Battleground;
    MatchFigures m_Figures;
    // The sides' inventories, found once when the battle is attached: the bomb counts are read
    // every frame.
    engine::Handle<BattleInventorySystem> m_Inventories[2];
    std::int32_t m_LastBombs[2] = {0, 0};
    double m_StartSeconds = 0.0;
    bool m_Attached = false;
};
