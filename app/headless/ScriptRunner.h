#pragma once

#include "app/headless/InputBridge.h"
#include "app/headless/SessionScript.h"
#include "engine/ui/FingerPress.h"

#include <cstdint>
#include <functional>
#include <string>

class GameSession;

namespace engine
{
class Selectable;
} // namespace engine

/// Runs a session script against a game session, frame by frame, through the input system
/// only: presses and taps are a finger (engine::FingerPress) down before one frame and up
/// before the next, holds are the gamepad stick, keys and pad buttons go through the same
/// InputBridge the window feeds (which also makes the presses the keys ask for). Waits count
/// real (unscaled) seconds, so a paused game does not stop them. When the game asks to quit
/// (its quit confirmation), the runner quits the session and the script ends. A step that cannot happen (a
/// screen that does not come in time, a button that is not there) stops the script with a message naming the
/// file, line and step and what it found instead. The steps themselves are the rows of ScriptSteps; the
/// runner gives them the session, the finger, the output and the step's clock.
/// Ownership: a value borrowing the session and the script; `print` receives dump and print
/// output, one whole line (with its newline) a call.
class ScriptRunner
{
public:
    static constexpr std::int32_t kPointerId = 9; ///< pointer id of the script's presses and taps

    /// Runs `script` on `session`; output goes to `print`.
    ScriptRunner(GameSession& session, const SessionScript& script,
                 std::function<void(const std::string&)> print);

    /// Does the current steps' part before the next frame.
    void BeforeFrame();
    /// True once every step ran, or one failed.
    bool Done() const { return m_Failed || m_Index >= m_Script.steps.size(); }
    /// True when a step failed.
    bool Failed() const { return m_Failed; }
    /// The failure, naming file, line and step.
    const std::string& Error() const { return m_Error; }

    /// The session the steps drive.
    GameSession& Session() { return m_Session; }
    /// The script's finger.
    engine::FingerPress& Finger() { return m_Finger; }
    /// The input bridge the key and pad steps feed.
    app::InputBridge& Bridge() { return m_Bridge; }
    /// Writes a line of output.
    void Print(const std::string& text) { m_Print(text); }
    /// Real seconds since the running step began.
    double Elapsed() const;
    /// Frames since the running step began.
    std::int64_t FramesInStep() const;
    /// True once the running step has started its action (a hold's stick, say).
    bool Started() const { return m_Started; }
    /// Marks the running step's action as started.
    void SetStarted() { m_Started = true; }
    /// Stops the script: `step` failed with `what`.
    void Fail(const ScriptStep& step, const std::string& what);
    /// Ends the script after the running step (the game quit).
    void End() { m_Index = m_Script.steps.size(); }

    /// The `n`-th (from 1) shown button, switch or slider named `name` (object name or label
    /// text), overlays first, or null.
    static engine::Selectable* FindButton(GameSession& session, const std::string& name, int n);
    /// The shown buttons as "Name ("label"), …", for messages.
    std::string ShownButtons() const;

private:
    GameSession& m_Session;
    const SessionScript& m_Script;
    std::function<void(const std::string&)> m_Print;
    engine::FingerPress m_Finger{kPointerId};
    app::InputBridge m_Bridge;
    std::size_t m_Index = 0;
    bool m_Began = false;
    bool m_Started = false;
    double m_StartTime = 0.0;
    std::int64_t m_StartFrame = 0;
    bool m_Failed = false;
    std::string m_Error;
};
