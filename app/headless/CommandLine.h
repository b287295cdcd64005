#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app
{

/// What the game does, chosen by the command line.
enum class AppMode : std::uint8_t
{
    Desktop,  ///< the window (the game, or the renderer's test field with --demo)
    Headless, ///< one match through the real menus without a window, its result printed
    Batch,    ///< autoplay matches over threads, a table (and a JSON report)
    Script,   ///< a session script without a window
    Replay,   ///< a recording played again, every frame checked
    DumpSave, ///< the saved values printed as JSON
    Balance,  ///< every level at three skills of the bot, a table of the difficulty curve
};

/// What the command line asked for.
struct AppOptions
{
    AppMode mode = AppMode::Desktop; ///< what the game does
    bool headless = false;           ///< --headless was given
    bool help = false;               ///< print usage and exit
    bool version = false;            ///< print the version and exit
    bool demo = false;               ///< show the renderer's test field instead of the game
    bool autoplay = false;           ///< the autoplay bot plays the player's side
    std::optional<int> level;        ///< level index to start at
    std::uint64_t seed = 1;          ///< seed of the world's random generator
    std::string dataDir;             ///< folder of the saved progress (empty: see Usage)
    std::string screenshot;          ///< PNG to write after `frames` frames (empty: none)
    int width = 0;                   ///< --size: the window's (or canvas's) width in pixels (0: the default)
    int height = 0;                  ///< --size: its height in pixels (0: the default)
    int frames = 60;                 ///< frames to run before the screenshot
    float skill = 0.75f;             ///< the bot's skill, 0 to 1
    bool skillGiven = false;         ///< --skill was given
    int matches = 1;                 ///< autoplay matches to play
    bool matchesGiven = false;       ///< --matches was given
    int jobs = 1;                    ///< threads the matches are spread over
    std::string report;              ///< JSON file for the matches' figures (empty: none)
    std::string record;              ///< replay file to write of the session (empty: none)
    std::string replay;              ///< replay file to play back and verify (empty: none)
    std::string script;              ///< session script to run (empty: none)
    std::string pilot;               ///< session script the window plays (empty: none)
    std::string soundLog;            ///< file listing the session's sound cues (empty: none)
    bool dumpSave = false;           ///< print the saved values as JSON and exit
    std::string balance;             ///< Markdown file for the difficulty curve (empty: none)
    std::optional<std::pair<int, int>> levels; ///< first and last level a balance run plays
};

/// One command-line option: its name, its value's placeholder, what it does, the modes that
/// use it and what else it needs. Usage, the manual page and the parser all read this table.
struct OptionSpec
{
    const char* name;    ///< "--level"
    const char* value;   ///< the value's placeholder ("N"), or null for a switch
    const char* help;    ///< what it does, one line (continued lines begin with "\n")
    std::uint32_t modes; ///< bit (1 << AppMode) for each mode that uses it
    /// Reads the value (null for a switch) into the options; a failure names what was expected.
    engine::Status (*parse)(const std::string* value, AppOptions& options);
    /// What else it needs in `options`, as a message ("needs --screenshot"), or null when met.
    const char* (*needs)(const AppOptions& options);
};

/// The option table, in the order usage lists it.
const std::vector<OptionSpec>& OptionTable();
/// Parses `args` (without the program name). Unknown options, missing or malformed values and
/// options the chosen mode does not use fail with a message naming the option (and the option
/// it cannot go with).
engine::Result<AppOptions> ParseCommandLine(const std::vector<std::string>& args);
/// The usage text: the options one a line, the controls, the script steps and the exit codes.
std::string Usage();
/// The controls as a table (what, keyboard, gamepad, mouse or touch), one control a line.
std::string ControlsText();
/// The program's version string ("groundbreak 0.1.0").
std::string VersionText();

/// The smallest side --size takes, in pixels.
inline constexpr int kMinimumSizeSide = 160;
/// The largest side --size takes, in pixels.
inline constexpr int kMaximumSizeSide = 16384;

} // namespace app
