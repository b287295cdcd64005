#pragma once

#include "engine/core/Result.h"
#include "engine/replay/InputLog.h"
#include "game/autoplay/MatchStateHash.h"
#include "game/autoplay/MatchStats.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine
{
class InputRecorder;
class InputReplayer;
class World;
} // namespace engine

namespace GameFlow
{
class View;
} // namespace GameFlow

class AutoplayBot;

/// How a headless session of the real game is set up.
struct GameSessionOptions
{
    std::uint64_t seed = 1;                                ///< the world's random seed (the bot's derives from it)
    float frameDelta = 1.0f / 60.0f;                       ///< seconds of game time per frame
    float skill = 0.75f;                                   ///< the autoplay bot's skill, 0 to 1
    std::optional<std::filesystem::path> contentDirectory; ///< content root (default: resolved)
    std::optional<std::filesystem::path> dataDirectory;    ///< where the publisher stand-in writes (default: a temp folder)
    std::optional<std::filesystem::path> saveDirectory;    ///< the saved progress's folder; none: saves in memory
    std::int32_t unlockLevel = 0;                          ///< in-memory saves only: the level progress before the first frame
    bool echoLog = false;                                  ///< print the world's log to standard error
};

/// The real game — boot, splash, menus, levels, result screens — in a world without a window,
/// one frame at a time: the caller drives it (a script, the flow pilot, a person through the
/// input API) and calls Frame; the autoplay bot, when on, plays the player's side of every
/// battle. On request the session records every frame's input and state (Record), or plays a
/// recording back instead of any driver and checks every frame against it (Replay). A record
/// keeps what the saves held at the start, so a replay starts from the same saves (in memory,
/// never touching the real ones). The figures of the latest battle are counted as it runs.
/// Ownership: owns its world, bot, recorder, replayer and figures; borrows the replayed log.
class GameSession
{
public:
    /// A session to be set up by Boot.
    explicit GameSession(GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Sets the game up (nothing runs yet); with `replay`, its seed, frame delta and saves are
    /// used and it drives every frame; with `record`, the session is recorded. Fails with the
    /// boot's message.
    engine::Status Boot(const engine::InputLog* replay = nullptr, bool record = false);
    /// Runs one frame: the bot looks (when on), the world ticks, the figures and the recording
    /// are brought up to date. During a replay it makes the frame's recorded calls instead and
    /// returns false once the recording ends or the state differs.
    bool Frame();
    /// Tears every scene down (the game's quit); no frame runs afterwards.
    void Quit();
    /// True after Quit.
    bool HasQuit() const { return m_Quit; }

    /// The world.
    engine::World& GetWorld() { return *m_World; }
    /// The screen shown (the overlay when one is), or null.
    GameFlow::View* CurrentView() const;
    /// Turns the autoplay bot on or off.
    void SetAutoplay(bool on) { m_Autoplay = on; }
    /// True while the bot plays.
    bool Autoplay() const { return m_Autoplay; }
    /// The figures of the latest battle (zeros before the first).
    const MatchFigures& Figures() const;
    /// Battles that reached a result so far.
    std::int32_t MatchesFinished() const { return m_MatchesFinished; }
    /// Frames run since Boot.
    std::int64_t Frames() const { return m_Frames; }
    /// The state hash now.
    std::uint64_t StateHash();
    /// The recording so far (null unless recording); settings may be added.
    engine::InputLog* Recording();
    /// The replay (null unless replaying).
    const engine::InputReplayer* Replay() const { return m_Replayer.get(); }
    /// The options.
    const GameSessionOptions& Options() const { return m_Options; }

private:
    void TrackBattle();

    GameSessionOptions m_Options;
    MatchStateHash m_Hash;
    std::unique_ptr<engine::World> m_World; // first in, last out: the others listen to it
    std::unique_ptr<engine::InputRecorder> m_Recorder;
    std::unique_ptr<engine::InputReplayer> m_Replayer;
    std::unique_ptr<AutoplayBot> m_Bot;
    std::unique_ptr<MatchStats> m_Stats;
    MatchFigures m_LastFigures;
    std::int32_t m_MatchesFinished = 0;
    std::int64_t m_Frames = 0;
    bool m_Autoplay = false;
    bool m_Quit = false;
};
