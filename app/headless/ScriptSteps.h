#pragma once

#include "engine/core/Result.h"

#include <string>
#include <vector>

class ScriptRunner;
struct ScriptStep;

/// One kind of script step: its name, how it is written, what it does, how its words are read
/// and how it runs. Adding a step is adding a row to ScriptSteps' table.
struct ScriptStepType
{
    const char* name;  ///< the verb that begins the line
    const char* usage; ///< how it is written ("wait 2.5s | wait 30 frames")
    const char* help;  ///< what it does, one line
    /// Reads the line's words (the verb first) into the step; a failure says what was expected.
    engine::Status (*parse)(const std::vector<std::string>& words, ScriptStep& step);
    /// Does the step's part before a frame; true once the step is over.
    bool (*run)(ScriptRunner& runner, const ScriptStep& step);
};

/// The table of script steps, from which the parser reads and the reference is printed.
/// Ownership: static data.
class ScriptSteps
{
public:
    /// Every step kind, in the order the reference lists them.
    static const std::vector<ScriptStepType>& All();
    /// The step kind `name`, or null.
    static const ScriptStepType* Find(const std::string& name);
    /// The step names, comma separated (for messages).
    static std::string Names();
    /// The script reference: one step a line, its usage and what it does.
    static std::string Reference();

    static constexpr float kMaxSeconds = 3600.0f;          ///< the longest wait, hold or patience
    static constexpr std::int64_t kMaxFrames = 1000000000; ///< the longest wait in frames
};
