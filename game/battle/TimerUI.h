#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{
class SceneObject;
class TextLabel;
} // namespace engine

namespace GameFlow
{
class EffectCue;
} // namespace GameFlow

class TimerSO;
class VoidEventChannelSO;

/// The match countdown of the battle screen. Each enabling loads the level's match time and,
/// half a second later, starts counting down by the frame time; the first frame that finds
/// the time at or below zero raises the time-over channel once and stops. Disabled, it pauses
/// with its state kept. The text shows "mm:ss": while counting, the second in progress
/// (89.4 s reads 01:30), otherwise the time as it is. The match time is the played level's
/// (PlayedLevel of the battle scene), else TimerForLevel at the saved level progress; nothing
/// starts while there is no save manager. In the last kTickSeconds each second shown sounds
/// the tick cue once (10, 9 … 1; the end itself has the result's sound), and m_PulseTarget
/// beats: it swells by kPulseScale as each second comes up and settles within it, while the
/// label takes m_WarningColor. Ownership: a HUD component; the label, the pulsing object and
/// the cue are weak references, the assets are shared.
class TimerUI : public engine::Component
{
public:
    engine::Handle<engine::TextLabel> m_TimerText;         ///< where the time is written
    std::shared_ptr<TimerSO> m_TimerSO;                    ///< match times by level index (no level file)
    std::shared_ptr<VoidEventChannelSO> m_TimeOverEventSO; ///< time-over channel (raised)
    engine::Handle<GameFlow::EffectCue> m_TickCue;         ///< sounded once a second at the end
    engine::Handle<engine::SceneObject> m_PulseTarget;     ///< beats in the last seconds (the pill)
    engine::Color m_WarningColor{0.9f, 0.18f, 0.16f, 1};   ///< the label's colour in the last seconds

    /// Seconds left.
    float TimeRemaining() const { return m_TimeRemaining; }
    /// True while the countdown runs.
    bool IsTimerRunning() const { return m_IsTimerRunning; }

    /// Writes `seconds` + 1 as "mm:ss" (the second in progress).
    void DisplayTime(float seconds);
    /// Writes `seconds` as "mm:ss".
    void InitialTimeDisplay(float seconds);
    /// "mm:ss" of `seconds` (minutes at least two digits) into `out` (at least 16 bytes); returns its length.
    static int FormatTime(float seconds, char* out, int size);

    void OnEnable() override;
    void Start() override;
    void Update() override;

    static constexpr engine::StringHash kStartTimer{"StartTimer"}; ///< name of the delayed start
    static constexpr int kTickSeconds = 10;                        ///< the last seconds that tick
    static constexpr float kPulseScale = 0.18f; ///< how much larger the pulse starts each second

private:
    void GameStart();
    void StartTimer();
    void Write(float seconds);
    void Tick();
    void Pulse();
    void EndPulse();

    // What the label shows now, so that a frame within the same second writes nothing.
    struct Shown
    {
        long long minutes = 0;
        long long seconds = 0;
        const engine::TextLabel* label = nullptr;
        bool operator==(const Shown&) const = default;
    };
    static constexpr Shown kNothingShown{0, 0, nullptr};

    float m_TimeRemaining = 10.0f;
    bool m_IsTimerRunning = false;
    Shown m_Shown;
    int m_LastTick = 0; // the second that ticked last (0: none yet this match)
    bool m_Pulsing = false;
    engine::Color m_LabelColor{1, 1, 1, 1}; // the label's own colour, put back after the pulse
};
