#pragma once

#include "engine/core/Result.h"
#include "engine/replay/InputLog.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/MatchStateHash.h"
#include "game/autoplay/MatchStats.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class InputRecorder;
class InputReplayer;
class World;
} // namespace engine

/// What a headless match plays.
struct HeadlessMatchOptions
{
    std::string level = "levels/level_0"; ///< the level's content name
    std::int32_t levelIndex = 0;          ///< its index in the level list
    std::uint64_t seed = 1;               ///< the world's random seed (the bot's derives from it)
    bool autoplay = true;                 ///< the bot plays the player's side (else nobody does)
    float skill = 0.75f;                  ///< the bot's skill, 0 to 1
    float frameDelta = 1.0f / 60.0f;      ///< seconds of game time per frame
    std::optional<std::filesystem::path> contentDirectory; ///< content root (default: resolved)
    std::filesystem::path dataDirectory;                   ///< where the publisher stand-in writes (required)
    bool echoLog = false;                                  ///< print the world's log to standard error
    bool record = false;                                   ///< keep an input log of the match (Recording)
    const engine::InputLog* replay =
        nullptr; ///< play this log instead of the bot (borrowed; seed and delta from it)
};

/// One battle played without a window, straight from its level file: a world of its own (an
/// in-memory store), a boot scene with what the flow would keep there (the save manager, a
/// countdown), the level's scene, the match started as the flow starts it, the autoplay bot on
/// the player's side, and the match's figures; on request it records the input and state of
/// every frame, or replays a recording instead of running the bot. For benchmarks, tests and
/// soak runs that need the battle without the menus around it. Ownership: owns its world, bot,
/// figures, recorder and replayer; borrows the log it replays.
class HeadlessMatch
{
public:
    /// A match to be set up by Start.
    explicit HeadlessMatch(HeadlessMatchOptions options);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    /// Builds the world, loads the level and starts the match; fails with the level's message.
    engine::Status Start();
    /// Runs one frame (the bot looks first, unless `driveBot` is false because the caller
    /// already had it look through GetBot); returns false once the match has a result.
    bool Step(bool driveBot = true);
    /// Runs frames until the match has a result or `maxFrames` ran; returns the figures.
    const MatchFigures& Run(std::int64_t maxFrames);

    /// The world.
    engine::World& GetWorld() { return *m_World; }
    /// The bot playing the player's side, or null (no autoplay, or a replay).
    AutoplayBot* GetBot() { return m_Options.autoplay && !m_Replayer ? m_Bot.get() : nullptr; }
    /// The figures so far.
    const MatchFigures& Figures() const { return m_Stats->Figures(); }
    /// Frames run since Start.
    std::int64_t Frames() const { return m_Frames; }
    /// The log recorded so far (null unless recording).
    const engine::InputLog* Recording() const;
    /// The replay (null unless replaying): its first diverging frame and hashes.
    const engine::InputReplayer* Replay() const { return m_Replayer.get(); }
    /// The state hash after the last frame.
    std::uint64_t StateHash() { return m_Hash.Compute(*m_World); }
    /// The options.
    const HeadlessMatchOptions& Options() const { return m_Options; }

private:
    bool Frame(bool driveBot);

    HeadlessMatchOptions m_Options;
    MatchStateHash m_Hash;
    std::unique_ptr<engine::World> m_World; // first in, last out: the others listen to it
    std::unique_ptr<engine::InputRecorder> m_Recorder;
    std::unique_ptr<engine::InputReplayer> m_Replayer;
    std::unique_ptr<AutoplayBot> m_Bot;
    std::unique_ptr<MatchStats> m_Stats;
    std::int64_t m_Frames = 0;
};
