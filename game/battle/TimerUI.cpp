/*
 * Counts a match down in frame time, writes it to a label and signals the end. Enabling picks the
 * starting time and schedules StartTimer, whose flag lets Update work; each running frame then
 * subtracts, displays, ticks and pulses in that order, all from the same m_TimeRemaining. The
 * frame that reaches zero still displays, and the following Update raises the event. m_Shown,
 * m_LastTick and m_Pulsing remember what was already done, so the per-frame steps don't repeat
 * label writes, sounds or colour changes.
 */
#include "game/battle/TimerUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/GameTime.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/EffectCue.h"
#include "game/battle/PlayedLevel.h"
#include "game/data/TimerSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/save/SaveManager.h"

#include <cmath>
#include <cstdio>
#include <string>

void TimerUI::OnEnable()
{
    // The null label in this value never equals the live one compared in Write, so the next write
    // always goes through.
    m_Shown = kNothingShown;
    m_LastTick = 0;
    EndPulse();
    GameStart();
}

void TimerUI::GameStart()
{
    const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(GetWorld());
    if (!save)
    {
        return;
    }
    // Scheduled before the time is looked up, so the countdown starts even when no time is found
    // and m_TimeRemaining keeps its earlier value, 10 s at first.
    Invoke(kStartTimer, 0.5f, &TimerUI::StartTimer);
    if (const PlayedLevel* level = PlayedLevel::Find(GetWorld()))
    {
        m_TimeRemaining = static_cast<float>(level->m_MatchTime);
        return;
    }
    const std::int32_t index = save->LevelProgress();
    if (m_TimerSO && index >= 0 && static_cast<std::size_t>(index) < m_TimerSO->TimerForLevel.size())
    {
        m_TimeRemaining = static_cast<float>(m_TimerSO->TimerForLevel[static_cast<std::size_t>(index)]);
        return;
    }
    GetWorld().GetLog().Error("TimerUI: no match time for level index " + std::to_string(index) +
                              "; counting down " + std::to_string(static_cast<int>(m_TimeRemaining)) + " s");
}

void TimerUI::Start()
{
    InitialTimeDisplay(m_TimeRemaining);
}

void TimerUI::StartTimer()
{
    InitialTimeDisplay(m_TimeRemaining);
    m_IsTimerRunning = true;
}

void TimerUI::Update()
{
    if (!m_IsTimerRunning)
    {
        return;
    }
    if (m_TimeRemaining > 0.0f)
    {
        m_TimeRemaining -= Time().DeltaTime();
        DisplayTime(m_TimeRemaining);
        Tick();
        Pulse();
        return;
    }
    EndPulse();
    if (m_TimeOverEventSO)
    {
        // Raised before the flag is cleared, so a listener called from here still reads
        // IsTimerRunning() as true.
        m_TimeOverEventSO->RaiseEvent();
    }
    m_TimeRemaining = 0.0f;
    m_IsTimerRunning = false;
}

// The pulse starts large as the second comes up and eases back to rest before the next.
void TimerUI::Pulse()
{
    if (m_TimeRemaining <= 0.0f || m_TimeRemaining >= static_cast<float>(kTickSeconds))
    {
        return;
    }
    if (!m_Pulsing)
    {
        m_Pulsing = true;
        if (engine::TextLabel* label = m_TimerText.Get())
        {
            // Saved only on entering the pulse; a later frame would save the warning colour as the
            // label's own.
            m_LabelColor = label->GetColor();
            label->SetColor(m_WarningColor);
        }
    }
    if (engine::SceneObject* target = m_PulseTarget.Get())
    {
        // With 9.5 s left, intoSecond is 0.5, swell 0.25 and scale 1.045; just under 10 s the
        // scale is close to 1.18.
        const float intoSecond = 1.0f - (m_TimeRemaining - std::floor(m_TimeRemaining));
        const float swell = (1.0f - intoSecond) * (1.0f - intoSecond);
        const float scale = 1.0f + kPulseScale * swell;
        target->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

void TimerUI::EndPulse()
{
    if (!m_Pulsing)
    {
        return;
    }
    m_Pulsing = false;
    if (engine::TextLabel* label = m_TimerText.Get())
    {
        label->SetColor(m_LabelColor);
    }
    if (engine::SceneObject* target = m_PulseTarget.Get())
    {
        target->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// The second in progress, as the running display shows it; each one from kTickSeconds down to
// 1 ticks when it comes up.
void TimerUI::Tick()
{
    if (m_TimeRemaining <= 0.0f || m_TimeRemaining >= static_cast<float>(kTickSeconds))
    {
        return;
    }
    // The same + 1 as in DisplayTime keeps sound and text together: 9.4 gives 10 and 0.3 gives 1,
    // so 0 stays free to mean no tick yet.
    const int shown = static_cast<int>(std::floor(m_TimeRemaining + 1.0f));
    if (shown == m_LastTick)
    {
        return;
    }
    m_LastTick = shown;
    if (GameFlow::EffectCue* cue = m_TickCue.Get())
    {
        cue->Play();
    }
}

void TimerUI::DisplayTime(float seconds)
{
    // A 60 s match reads 01:00 before the start, and 59.98 + 1 still reads 01:00 on the first
    // running frame, so the text doesn't jump.
    Write(seconds + 1.0f);
}

void TimerUI::InitialTimeDisplay(float seconds)
{
    Write(seconds);
}

namespace
{
void SplitTime(float seconds, long long& minutes, long long& rest)
{
    // For example, 125.7 s splits into 2 and 5.
    minutes = static_cast<long long>(std::floor(seconds / 60.0f));
    rest = static_cast<long long>(std::floor(std::fmod(seconds, 60.0f)));
}
} // namespace

int TimerUI::FormatTime(float seconds, char* out, int size)
{
    long long minutes = 0;
    long long rest = 0;
    SplitTime(seconds, minutes, rest);
    const int written = std::snprintf(out, static_cast<std::size_t>(size), "%02lld:%02lld", minutes, rest);
    return written < 0 ? 0 : (written < size ? written : size - 1);
}

void TimerUI::Write(float seconds)
{
    engine::TextLabel* label = m_TimerText.Get();
    if (!label)
    {
        return;
    }
    // The text changes once a second: the frames in between leave the label alone.
    long long minutes = 0;
    long long rest = 0;
    SplitTime(seconds, minutes, rest);
    const Shown shown{minutes, rest, label};
    if (shown == m_Shown)
    {
        return;
    }
    m_Shown = shown;
    char text[32];
    const int length = FormatTime(seconds, text, static_cast<int>(sizeof text));
    label->SetText(std::string_view(text, static_cast<std::size_t>(length)));
}
