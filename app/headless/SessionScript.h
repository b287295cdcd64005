#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ScriptStepType;

/// One step as written: its kind (a row of the step table, ScriptSteps), its line, its text and
/// its arguments.
struct ScriptStep
{
    const ScriptStepType* type = nullptr; ///< what it does
    int line = 0;                         ///< its line in the file, from 1
    std::string text;                     ///< the line as written, trimmed
    std::vector<std::string> names;       ///< screens or buttons (expect, press), the text (print)
    float seconds = 0.0f;                 ///< wait, hold or patience, seconds
    std::int64_t frames = 0;              ///< a wait in frames (when above 0)
    engine::Vector2 point;                ///< a tap's pixels or the stick (tap, hold)
    bool hasPoint = false;                ///< tap: a point was given
    bool on = false;                      ///< autoplay: on or off
    std::int32_t level = 0;               ///< level: the level index
};

/// A scripted session: steps run one after another against the real game (ScriptRunner). One
/// step a line; '#' starts a comment; blank lines are skipped; "double quotes" hold a name with
/// spaces (press "Blast Radius"). The steps and what each takes are the rows of ScriptSteps,
/// whose Reference() prints them. A mistake names the file, the line and the step.
/// Ownership: a value.
struct SessionScript
{
    std::string source;            ///< where it came from, for messages
    std::vector<ScriptStep> steps; ///< in order

    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20; ///< the largest script file read

    /// Reads a script from `text`; `source` names it in messages ("file:line: step '…': what").
    static engine::Result<SessionScript> Parse(const std::string& text, const std::string& source);
    /// Reads a script file (a regular file of at most kMaxFileBytes).
    static engine::Result<SessionScript> Load(const std::filesystem::path& file);
    /// "source:line: step 'text'" of `step`, to begin a message with.
    std::string Where(const ScriptStep& step) const;
};
