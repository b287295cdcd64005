#pragma once

#include "engine/core/Vector2.h"
#include "game/autoplay/SessionScript.h"

#include <cstdint>
#include <functional>
#include <string>

class GameSession;

namespace engine
{
class Selectable;
} // namespace engine

/// Runs a session script against a game session, frame by frame, through the input API only:
/// presses are a finger down on the button's rectangle for a frame and up the next, taps the
/// same off the UI, holds the gamepad stick. Waits count real (unscaled) seconds, so a paused
/// game does not stop them. A step that cannot happen (a screen that does not come in time, a
/// button that is not there) stops the script with a message naming the file, line and step and
/// what it found instead. Ownership: a value borrowing the session and the script; `print`
/// receives dump and print output, one whole line (with its newline) a call.
class ScriptRunner
{
public:
    static constexpr std::int32_t kPointerId = 9; ///< pointer id of the script's presses and taps

    /// Runs `script` on `session`; output goes to `print`.
    ScriptRunner(GameSession& session, const SessionScript& script, std::function<void(const std::string&)> print);

    /// Does the current steps' part before the next frame.
    void BeforeFrame();
    /// True once every step ran, or one failed.
    bool Done() const { return m_Failed || m_Index >= m_Script.steps.size(); }
    /// True when a step failed.
    bool Failed() const { return m_Failed; }
    /// The failure, naming file, line and step.
    const std::string& Error() const { return m_Error; }

    /// The `n`-th (from 1) shown button, switch or slider named `name` (object name or label
    /// text), overlays first, or null.
    static engine::Selectable* FindButton(GameSession& session, const std::string& name, int n);

private:
    bool Run(const ScriptStep& step); // true when the step is over
    void Fail(const ScriptStep& step, const std::string& what);
    double Elapsed() const;
    std::string ShownButtons() const;

    GameSession& m_Session;
    const SessionScript& m_Script;
    std::function<void(const std::string&)> m_Print;
    std::size_t m_Index = 0;
    bool m_Began = false;
    double m_StartTime = 0.0;
    std::int64_t m_StartFrame = 0;
    bool m_Down = false;
    engine::Vector2 m_PressAt;
    bool m_Failed = false;
    std::string m_Error;
};
