#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// What a balance run plays: every chosen level at every chosen skill of the autoplay bot,
/// `matches` times each, match i of every cell with seed + i.
struct BalanceRunOptions
{
    std::vector<std::int32_t> levels;               ///< level indices (empty: every level of the sequence)
    std::vector<float> skills{0.5f, 0.75f, 1.0f};   ///< the bot's skills
    std::int32_t matches = 60;                      ///< matches a level and skill
    std::int32_t jobs = 1;                          ///< threads, each with worlds of its own
    std::uint64_t seed = 1;                         ///< match i plays with seed + i
    std::optional<std::int32_t> matchTime;          ///< seconds of every match (default: each level's own)
    std::optional<std::filesystem::path> contentDirectory; ///< content root (default: resolved)
    std::filesystem::path dataDirectory; ///< the publisher stand-in's notes go below it, one folder a job
    std::string commandLine;             ///< how the run was asked for, for the table's heading
};

/// One level at one skill.
struct BalanceCell
{
    std::int32_t played = 0;  ///< matches that reached a result
    std::int32_t won = 0;     ///< matches the player won
    std::int32_t fell = 0;    ///< matches the player lost by falling off
    std::int32_t errors = 0;  ///< matches that failed to finish
    double shareSum = 0.0;    ///< the player's share of the owned tiles at the end, summed

    /// Percent of the matches played that were won.
    double WonPercent() const;
    /// Percent of the matches played that ended in a fall.
    double FellPercent() const;
    /// The player's average share of the owned tiles at the end, in percent.
    double SharePercent() const;
};

/// What one level is, for the table.
struct BalanceLevel
{
    std::int32_t index = 0;      ///< place in the sequence
    std::string name;            ///< the level file's name
    std::string field;           ///< "12 × 14 at 1.0, 136 tiles, cannon"
    std::string opponent;        ///< "level 3, smartness 0.46, Random"
    std::int32_t matchTime = 0;  ///< seconds
    std::vector<BalanceCell> cells; ///< one per skill, in the options' order
};

/// The whole run.
struct BalanceReport
{
    BalanceRunOptions options;        ///< what was asked
    std::vector<BalanceLevel> levels; ///< in sequence order
    double wallSeconds = 0.0;         ///< real time of the run

    /// The run as a Markdown page: how it was made, a table of wins, falls and tile share per
    /// level and skill, and the curve's figures at skill 0.75 against their targets.
    std::string Markdown() const;
    /// Matches that failed to finish, over every level and skill.
    std::int32_t Errors() const;
};

/// Plays the difficulty curve: every level of the sequence (or those chosen) headless with the
/// autoplay bot at each skill, through the real menus like any autoplay batch (AutoplayRun),
/// no upgrades bought. The matches of all levels and skills are spread over the threads
/// together; match i of every level and skill plays with seed + i, so the figures do not
/// depend on the number of jobs. Ownership: nothing; each match's session lives inside the call.
class BalanceRun
{
public:
    /// Plays the run; `progress` hears the matches done so far (one call at a time).
    static engine::Result<BalanceReport> Run(const BalanceRunOptions& options,
                                             const std::function<void(std::int32_t done, std::int32_t total)>&
                                                 progress = {});
};
