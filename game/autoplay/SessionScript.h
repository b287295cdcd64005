#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// What one step of a session script does.
enum class ScriptStepKind : std::uint8_t
{
    Wait,     ///< wait 2.5s | wait 30 frames
    Expect,   ///< expect MainMenu[|Other…] [within 10s]: the screen shown, waiting for it that long
    Press,    ///< press PlayButton[|Other…] [within 5s]: a button or switch by object name or label, "#n" for the n-th
    Tap,      ///< tap [x y]: a short touch (pixels, origin bottom-left; default the middle of the field)
    Hold,     ///< hold x y 1.5s: the movement stick held at (x, y) that long, then centred
    Autoplay, ///< autoplay on|off: the bot plays the player's side of the battles
    Dump,     ///< dump: the shown screen's widgets as JSON lines
    Print,    ///< print some text: a line on standard output (a marker for whoever watches)
    Quit,     ///< quit: the game's quit (the script ends)
};

/// One step as written: its kind, its line, its text and its arguments.
struct ScriptStep
{
    ScriptStepKind kind = ScriptStepKind::Wait; ///< what it does
    int line = 0;                               ///< its line in the file, from 1
    std::string text;                           ///< the line as written, trimmed
    std::vector<std::string> names;             ///< screens or buttons (Expect, Press), the text (Print)
    float seconds = 0.0f;                       ///< wait, hold or patience (Wait, Hold, Expect, Press)
    std::int64_t frames = 0;                    ///< a wait in frames (when above 0)
    engine::Vector2 point;                      ///< a tap's pixels or the stick (Tap, Hold)
    bool hasPoint = false;                      ///< Tap: a point was given
    bool on = false;                            ///< Autoplay: on or off
};

/// A scripted session: steps run one after another against the real game (ScriptRunner). One
/// step a line; '#' starts a comment; blank lines are skipped; "double quotes" hold a name with
/// spaces (press "Blast Radius"):
///
///     expect MainMenu within 30s
///     press PlayButton
///     expect LevelSelectionScreen
///     press LevelSelectButton#1
///     expect Hud within 20s
///     hold 0 1 2s
///     tap
///     dump
///     wait 60 frames
///     quit
///
/// A mistake names the file, the line and the step. Ownership: a value.
struct SessionScript
{
    std::string source;            ///< where it came from, for messages
    std::vector<ScriptStep> steps; ///< in order

    /// Reads a script from `text`; `source` names it in messages ("file:line: step '…': what").
    static engine::Result<SessionScript> Parse(const std::string& text, const std::string& source);
    /// Reads a script file.
    static engine::Result<SessionScript> Load(const std::filesystem::path& file);
    /// "source:line: step 'text'" of `step`, to begin a message with.
    std::string Where(const ScriptStep& step) const;
};
