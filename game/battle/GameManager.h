#pragma once

#include "engine/sdk/AnalyticsEvent.h"
#include "game/battle/MatchOutcome.h"
#include "game/data/Singleton.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GameFlow
{
class AbstractGameEvent;
} // namespace GameFlow

class IntEventChannelSO;
class VoidEventChannelSO;

/// The match controller, one per run (a persistent singleton). StartGame begins a match; at
/// time-over it asks the battleground for the winner, tells each character how it went, pays
/// the level's gold (the whole reward plus a bonus on a win, half plus the bonus on a loss)
/// and then ends the match; a fall ends it as lost without gold. A match ends once: a second
/// Win or Lose does nothing. The outcome goes out on the game-won/lost channel, the flow's
/// win/lose game event and the publisher's level notice, in that order. The level index and
/// reward are those of the level being played (PlayedLevel of the battle scene); without one
/// they come from the saved progress and m_RewardForLevel. Ownership: a component on a
/// persistent object; channels and events are shared assets (the shared content ones unless
/// authored otherwise). The end of each match is kept as a MatchOutcome (how it ended, both
/// sides' tiles, the gold paid) for the result screens.
class GameManager : public Singleton<GameManager>
{
public:
    std::vector<std::int32_t> m_RewardForLevel;           ///< base reward by level index (no level file)
    std::shared_ptr<VoidEventChannelSO> m_GameStartEvent; ///< game-start channel (raised)
    std::shared_ptr<IntEventChannelSO>
        m_GoldCollectEventSO;                              ///< gold-collected channel (raised with the gold)
    std::shared_ptr<VoidEventChannelSO> m_GameWinEventSO;  ///< game-won channel (raised)
    std::shared_ptr<VoidEventChannelSO> m_GameLoseEventSO; ///< game-lost channel (raised)
    std::shared_ptr<VoidEventChannelSO> m_TimeOverEventSO; ///< time-over channel (listened to)
    std::shared_ptr<GameFlow::AbstractGameEvent> m_WinEvent;  ///< flow event of a won match
    std::shared_ptr<GameFlow::AbstractGameEvent> m_LoseEvent; ///< flow event of a lost match
    engine::LevelType levelType = engine::LevelType::Regular; ///< sent with every level notice

    /// True from StartGame until Win or Lose.
    bool IsPlaying() const { return m_IsPlaying; }
    /// Level index of the running (or last) match.
    std::int32_t CurrentLevel() const { return currentLevel; }
    /// How the last match ended (End::None from StartGame until it ends).
    const MatchOutcome& LastResult() const { return m_Result; }

    /// Starts a match: raises game start, takes the level index, sends level-started.
    void StartGame();
    /// Ends the running match as won; nothing when none runs.
    void Win();
    /// Ends the running match as lost; nothing when none runs.
    void Lose();

    /// Registers the singleton, then takes the shared content channels for fields left unset.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTimeOver();
    std::int32_t LevelReward() const;
    void PayGold(std::int32_t gold);
    void EndMatch(const std::shared_ptr<VoidEventChannelSO>& channel,
                  const std::shared_ptr<GameFlow::AbstractGameEvent>& flowEvent, engine::LevelNotice notice);
    void RecordResult(MatchOutcome::End end);
    void LoadDefaultAssets();

    bool m_IsPlaying = false;
    bool m_DecidingOnTime = false; // inside OnTimeOver: a loss now is on time, not a fall
    std::int32_t m_GoldPaid = 0;   // paid by the running match so far
    std::int32_t currentLevel = 0;
    MatchOutcome m_Result;
};
