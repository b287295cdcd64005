#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app
{

/// What the command line asked for.
struct AppOptions
{
    bool headless = false;              ///< run without a window
    bool help = false;                  ///< print usage and exit
    bool version = false;               ///< print the version and exit
    bool demo = false;                  ///< show the renderer's test field instead of the game
    bool autoplay = false;              ///< the autoplay bot plays the player's side
    std::optional<int> level;           ///< level index to start at
    std::uint64_t seed = 1;             ///< seed of the world's random generator
    std::string dataDir;                ///< folder of the saved progress (empty: the XDG data folder)
    std::string screenshot;             ///< PNG to write after `frames` frames (empty: none)
    int frames = 60;                    ///< frames to run before the screenshot
    float skill = 0.75f;                ///< the bot's skill, 0 to 1
    int matches = 1;                    ///< autoplay matches to play
    int jobs = 1;                       ///< threads the matches are spread over
    std::string report;                 ///< JSON file for the matches' figures (empty: none)
    std::string record;                 ///< replay file to write of the session (empty: none)
    std::string replay;                 ///< replay file to play back and verify (empty: none)
    std::string script;                 ///< session script to run (empty: none)
    bool dumpSave = false;              ///< print the saved values as JSON and exit

    /// True when the command line asks for a headless session mode beyond the plain match.
    bool SessionMode() const { return autoplay || !record.empty() || !replay.empty() || !script.empty() || dumpSave; }
};

/// Parses `args` (without the program name). Unknown options, missing or malformed values
/// fail with a message naming the option.
engine::Result<AppOptions> ParseCommandLine(const std::vector<std::string>& args);
/// The usage text, one option a line.
std::string Usage();
/// The program's version string ("groundbreak 0.1.0").
std::string VersionText();

} // namespace app
