#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{

/// What a headless run plays.
struct HeadlessRunOptions
{
    std::uint64_t seed = 1;                                ///< the world's random seed
    std::int32_t level = 0;                                ///< level index to play (0 = the first)
    std::optional<std::filesystem::path> contentDirectory; ///< content root (default: found as usual)
    std::optional<std::filesystem::path>
        dataDirectory;                 ///< where the SDK stand-in writes (default: a temp folder)
    float frameSeconds = 1.0f / 60.0f; ///< real seconds per frame
    float maxMatchSeconds = 900.0f;    ///< game seconds a match may last before the run gives up
    std::function<void(engine::World&)>
        drivePlayer;     ///< called every match frame; the player stands still when unset
    bool echoLog = true; ///< print the log to standard error
};

/// How a headless run ended.
struct HeadlessRunResult
{
    std::int32_t levelIndex = 0;       ///< the level played
    std::string levelPath;             ///< its scene ("levels/level_0")
    bool playerWon = false;            ///< the level-complete screen came (else game over)
    std::int32_t playerTiles = 0;      ///< tiles the player's side owned at the end
    std::int32_t opponentTiles = 0;    ///< tiles the opponent's side owned at the end
    std::int32_t goldPaid = 0;         ///< gold the match paid the player
    double matchSeconds = 0.0;         ///< game seconds from the battle screen to the result
    std::int64_t frames = 0;           ///< frames the whole run took
    std::int32_t progressAfter = 0;    ///< saved level progress back at the main menu
    std::int32_t levelNumberAfter = 0; ///< saved shown level number back at the main menu
};

/// Plays one level through the real game without a window: boots the game (in-memory saves),
/// waits out the splash, presses the main menu's play button and the level's button on the
/// level select like a finger, lets the match run (the player idle or driven by
/// `drivePlayer`) until the win or game-over screen, reads the result, presses on back to the
/// main menu and quits. Ownership: nothing; the world lives inside the call.
class HeadlessRunner
{
public:
    /// Runs it; a failure says which step did not happen.
    static engine::Result<HeadlessRunResult> PlayLevel(const HeadlessRunOptions& options);
    /// The result as a few lines for a terminal: winner, tiles per side, gold paid.
    static std::string Describe(const HeadlessRunResult& result);
    /// PlayLevel, printed: the result on standard output, a failure on standard error. Returns
    /// the process exit code (0 when the match was played, 1 otherwise).
    static int RunAndPrint(const HeadlessRunOptions& options);
};

} // namespace GameFlow
