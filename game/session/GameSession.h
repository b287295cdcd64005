#pragma once

#include "engine/core/Result.h"
#include "engine/replay/InputLog.h"
#include "engine/store/DataDirectoryLock.h"
#include "game/session/MatchStateHash.h"
#include "game/session/MatchStats.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class DocumentCache;
class InputRecorder;
class InputReplayer;
class World;
} // namespace engine

namespace GameFlow
{
class View;
} // namespace GameFlow

class AutoplayBot;

/// Where a session keeps the saved progress.
enum class SessionSaves : std::uint8_t
{
    Memory,     ///< an in-memory store that goes with the session
    Persistent, ///< the SQLite store of a data folder
};

/// One battle played straight from its level file, without the menus around it.
struct BattleOnly
{
    std::string level = "levels/level_0"; ///< the level's content name
    std::int32_t levelIndex = 0;          ///< its index in the level list
    bool startMatch = true;               ///< start the match at once (else StartMatch does)
};

/// How a session of the game is set up.
struct GameSessionOptions
{
    std::uint64_t seed = 1;          ///< the world's random seed (the bot's derives from it)
    float frameDelta = 1.0f / 60.0f; ///< seconds of game time a Frame() runs
    float skill = 0.75f;             ///< the autoplay bot's skill, 0 to 1
    std::optional<std::filesystem::path> contentDirectory; ///< content root (default: resolved)
    std::shared_ptr<engine::DocumentCache>
        documents; ///< parsed content files shared with the batch's other sessions (null: none)
    std::optional<std::filesystem::path>
        notesDirectory; ///< where the publisher stand-in writes (default: a temp folder)
    SessionSaves saves = SessionSaves::Memory; ///< where the saved progress lives
    std::optional<std::filesystem::path>
        saveDirectory;                ///< Persistent: its folder (default: the XDG data folder)
    std::int32_t unlockLevel = 0;     ///< Memory: the level progress before the first frame
    std::optional<BattleOnly> battle; ///< play one battle only (default: the whole game)
    std::optional<std::int32_t>
        matchTime; ///< seconds of every match instead of each level's own (short test matches)
    const engine::InputLog* replay =
        nullptr;          ///< play this recording back (borrowed; seed, deltas and saves from it)
    bool record = false;  ///< record every frame's input and state
    bool echoLog = false; ///< print the world's log to standard error
};

/// The game in a world — the one way to run it, for the desktop window, every headless mode,
/// the benchmarks and the tests. Boot sets the game up (the whole flow from the splash, or one
/// battle straight from its level file); each Frame runs one frame, on the fixed delta of the
/// options or on the wall-clock seconds the caller measured; Quit is the game's quit. Whoever
/// drives it (a person through the window, a script, the flow pilot) goes through the input
/// system; the autoplay bot, when on, plays the player's side of every battle. On request the
/// session records every frame's input and state, or plays a recording back instead of any
/// driver and checks every frame against it. A record keeps what the saves held at the start,
/// so a replay starts from the same saves (in memory, never touching the real ones). The figures
/// of the latest battle are counted as it runs. Ownership: owns its world, bot, recorder,
/// replayer and figures; borrows the replayed log.
class GameSession
{
public:
    /// Creates the session's world; the caller may add services (a renderer, sound) before Boot.
    explicit GameSession(GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Sets the game up; nothing of the flow runs yet. A battle-only session loads its level
    /// (running the frames that takes) and, unless told otherwise, starts the match. Fails with
    /// the boot's or the level's message.
    engine::Status Boot();
    /// Runs one frame of the options' fixed delta: the bot looks (when on), the world ticks, the
    /// figures and the recording are brought up to date. During a replay it makes the frame's
    /// recorded calls instead and returns false once the recording ends or the state differs.
    bool Frame();
    /// Runs one frame of `seconds` of real time (a window's clock); as Frame otherwise.
    bool Frame(float seconds);
    /// Battle-only: starts the match (when Boot was told not to).
    void StartMatch();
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
    /// The bot (null before Boot and during a replay); a caller that times it drives it itself
    /// with autoplay off.
    AutoplayBot* Bot() { return m_Replayer ? nullptr : m_Bot.get(); }
    /// The figures of the running battle, else of the latest one (zeros before the first).
    const MatchFigures& Figures() const;
    /// Battles that reached a result so far.
    std::int32_t MatchesFinished() const { return m_MatchesFinished; }
    /// Frames run since Boot began.
    std::int64_t Frames() const { return m_Frames; }
    /// The state hash now.
    std::uint64_t StateHash();
    /// The recording so far (null unless recording); settings may be added.
    engine::InputLog* Recording();
    /// The replay (null unless replaying): its first diverging frame and hashes.
    const engine::InputReplayer* Replay() const { return m_Replayer.get(); }
    /// The levels of the game's sequence (0 before Boot).
    std::int32_t LevelCount();
    /// The screen shown as a T, or null.
    template <typename T>
    T* Current() const
    {
        return dynamic_cast<T*>(CurrentView());
    }
    /// The options (a replay's seed and delta filled in).
    const GameSessionOptions& Options() const { return m_Options; }

private:
    engine::Status OpenSaves();
    engine::Status LockSaves();
    void StartRecordingOrReplay();
    engine::Status LoadBattle();
    bool Tick(float seconds);
    void TrackBattle();

    GameSessionOptions m_Options;
    MatchStateHash m_Hash;
    std::optional<engine::DataDirectoryLock> m_SavesLock; // held while the saves are open (outlives the world)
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
