#pragma once

#include "game/session/MatchStats.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class DocumentCache;
} // namespace engine

struct SessionScript;

/// A batch of autoplay matches.
struct AutoplayRunOptions
{
    std::int32_t matches = 1;                              ///< how many
    std::int32_t jobs = 1;                                 ///< threads, each with worlds of its own
    std::uint64_t seed = 1;                                ///< match i plays with seed + i
    std::int32_t level = 0;                                ///< the level index played
    float skill = 0.75f;                                   ///< the bot's skill
    float maxSessionSeconds = 1200.0f;                     ///< game seconds a match's session may take
    std::optional<std::int32_t> matchTime;                 ///< seconds of the match (default: the level's own)
    std::optional<std::filesystem::path> contentDirectory; ///< content root (default: resolved)
    std::filesystem::path dataDirectory; ///< the publisher stand-in's notes go below it, one folder a job
};

/// One match of a batch.
struct AutoplayMatchReport
{
    std::int32_t index = 0;   ///< its place in the batch, from 0
    std::uint64_t seed = 0;   ///< its world's seed
    MatchFigures figures;     ///< how it went
    double gameSeconds = 0.0; ///< game time the whole session took (boot, menus, match)
    double wallSeconds = 0.0; ///< real time it took to run
    std::int64_t frames = 0;  ///< frames it ran
    std::string error;        ///< why it did not finish (empty when it did)
};

/// The batch's reports and totals.
struct AutoplayRunReport
{
    AutoplayRunOptions options;               ///< what was asked
    std::vector<AutoplayMatchReport> matches; ///< by index
    double wallSeconds = 0.0;                 ///< real time of the whole batch

    /// Matches that ended with `result`.
    std::int32_t Count(MatchResult result) const;
    /// Matches that failed to finish (a step of the flow did not happen).
    std::int32_t Errors() const;
    /// Game seconds over wall seconds, summed over the batch (what the jobs together achieve).
    double RealTimeFactor() const;
    /// The average real-time factor of one job.
    double RealTimeFactorPerJob() const;
};

/// Plays autoplay matches through the real game — boot, splash, main menu, level select, the
/// level, the result screen and back to the main menu, every press a finger on the screen and
/// the player's side played by the bot — each in a world of its own, spread over threads.
/// Match i always plays with seed + i, whichever thread takes it, so a batch's figures do not
/// depend on the number of jobs. Ownership: nothing; each match's session lives inside the call.
class AutoplayRun
{
public:
    /// Plays match `index` of `options` (with its data folder `dataDirectory`), reading the
    /// content through `documents` when given (shared by a batch's matches).
    static AutoplayMatchReport PlayOne(const AutoplayRunOptions& options, std::int32_t index,
                                       const std::filesystem::path& dataDirectory,
                                       std::shared_ptr<engine::DocumentCache> documents = nullptr);
    /// Plays the batch; `progress` hears each finished match (from the thread that played it,
    /// one call at a time).
    static AutoplayRunReport
    Run(const AutoplayRunOptions& options,
        const std::function<void(const AutoplayMatchReport&, std::int32_t done)>& progress = {});
    /// The batch as a table for a terminal.
    static std::string Table(const AutoplayRunReport& report);
    /// The batch as one JSON document.
    static std::string Json(const AutoplayRunReport& report);

private:
    static AutoplayMatchReport Play(const AutoplayRunOptions& options, std::int32_t index,
                                    const std::filesystem::path& dataDirectory,
                                    std::shared_ptr<engine::DocumentCache> documents,
                                    const SessionScript& pilot);
};
