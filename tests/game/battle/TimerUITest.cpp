/*
 * Runs the battle countdown in a headless world and watches it from outside: the text on its
 * label, the time-over channel, the ticks counted by the silent audio backend, and the scale and
 * colour of its pill. The first tests call the display methods directly. The others build a save,
 * sometimes a played level, and then the timer, and step frames of 0.02 s. The match time comes
 * from the played level if there is one, otherwise from a list indexed by the saved progress, and
 * the countdown starts half a second late.
 */
#include "game/battle/TimerUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/AudioManager.h"
#include "game/audio/EffectCue.h"
#include "game/battle/PlayedLevel.h"
#include "game/data/TimerSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/save/SaveManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

struct FormatCase
{
    float seconds;
    // Picks the method under test: true goes through DisplayTime, which rounds a started second
    // up, false through InitialTimeDisplay, which is given whole seconds here.
    bool running;
    const char* text;
};

class BattleTimerText : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(BattleTimerText, ShowsMinutesAndSecondsAndWhileRunningTheSecondInProgress)
{
    const FormatCase& c = GetParam();
    engine::testing::Harness h;
    auto& label = h.GetScene().CreateObject("text").AddComponent<engine::TextLabel>();
    auto& timer = h.GetScene().CreateObject("timer").AddComponent<TimerUI>();
    timer.m_TimerText = &label;
    if (c.running)
    {
        timer.DisplayTime(c.seconds);
    }
    else
    {
        timer.InitialTimeDisplay(c.seconds);
    }
    EXPECT_EQ(label.GetText(), c.text);
}

// While running, 59.5 s counts as the 60th second and reads 01:00, and 0.2 s still reads 00:01. A
// frame that overshoots to -0.01 s must read 00:00, without a minus sign. Minutes don't roll over
// into hours: 6000 s is 100:00.
INSTANTIATE_TEST_SUITE_P(
    Times, BattleTimerText,
    ::testing::Values(FormatCase{90.0f, false, "01:30"}, FormatCase{600.0f, false, "10:00"},
                      FormatCase{6000.0f, false, "100:00"}, FormatCase{59.5f, true, "01:00"},
                      FormatCase{0.2f, true, "00:01"}, FormatCase{-0.01f, true, "00:00"},
                      FormatCase{89.4f, true, "01:30"}, FormatCase{0.0f, false, "00:00"}));

// The label is written when the shown second changes, not every frame: a mark put on it in
// between stays until the next second, and a timer enabled again writes at once.
TEST(BattleTimerText, IsWrittenOnlyWhenTheShownSecondChanges)
{
    engine::testing::Harness h;
    auto& label = h.GetScene().CreateObject("text").AddComponent<engine::TextLabel>();
    auto& timer = h.GetScene().CreateObject("timer").AddComponent<TimerUI>();
    timer.m_TimerText = &label;
    timer.DisplayTime(10.9f);
    EXPECT_EQ(label.GetText(), "00:11");
    label.SetText("mark");
    // 10.9 and 10.2 both round up to 11, so the mark survives; 9.9 rounds up to 10 and replaces
    // it.
    timer.DisplayTime(10.2f);
    EXPECT_EQ(label.GetText(), "mark");
    timer.DisplayTime(9.9f);
    EXPECT_EQ(label.GetText(), "00:10");
    label.SetText("mark");
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    // 9.8 still shows 10, the second written before the mark. The write happens because enabling
    // made the timer forget what it last showed.
    timer.DisplayTime(9.8f);
    EXPECT_EQ(label.GetText(), "00:10");
}

// Counts the time-over notices and keeps the world time of the latest one. The start value of -1
// fails every lower bound on the time if no notice came.
struct TimeOverCounter
{
    int count = 0;
    double at = -1.0;
    // Has to be set before the channel is raised, as the handler uses it unchecked.
    engine::World* world = nullptr;
    void On()
    {
        ++count;
        at = world->Time().TimeAsDouble();
    }
};

class BattleTimer : public ::testing::Test
{
protected:
    BattleTimer()
    {
        harness.SetFrameDelta(0.02f);
        counter.world = &harness.GetWorld();
        timeOver->OnEventRaised.Connect<&TimeOverCounter::On>(&counter);
        // Seconds by level index: progress 0 gives 60 s, progress 1 gives 30 s, and a higher index
        // has no entry.
        timerData->TimerForLevel = {60, 30};
    }
    // The counter is destroyed before the harness, whose timer shares the channel, so the channel
    // must not be left with the counter's address.
    ~BattleTimer() override { timeOver->OnEventRaised.Disconnect<&TimeOverCounter::On>(&counter); }

    // Call this before AddTimer: the timer has looked up the saved level by the time AddTimer
    // returns, as the test for a missing match time shows.
    void AddSave(std::int32_t progress)
    {
        harness.GetScene().CreateObject("save").AddComponent<GameFlow::SaveManager>().SetLevelProgress(
            progress);
    }
    TimerUI& AddTimer()
    {
        // Holds back the enabling of the new components until the end of the scope, so that the
        // timer finds its label, data and channel already set.
        engine::ConstructionScope scope(harness.GetWorld());
        engine::SceneObject& hud = harness.GetScene().CreateObject("hud");
        label = &hud.AddComponent<engine::TextLabel>();
        timer = &hud.AddComponent<TimerUI>();
        timer->m_TimerText = label;
        timer->m_TimerSO = timerData;
        timer->m_TimeOverEventSO = timeOver;
        return *timer;
    }

    engine::testing::Harness harness;
    std::shared_ptr<VoidEventChannelSO> timeOver = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<TimerSO> timerData = std::make_shared<TimerSO>();
    TimeOverCounter counter;
    engine::TextLabel* label = nullptr;
    TimerUI* timer = nullptr;
};

TEST_F(BattleTimer, TimeOverComesOnceHalfASecondAfterTheMatchTimeOfTheSavedLevel)
{
    AddSave(1);
    AddTimer();
    harness.Step();
    EXPECT_EQ(label->GetText(), "00:30");
    // One frame in, the full time is on display but the half-second delay is still running.
    EXPECT_FALSE(timer->IsTimerRunning());
    // 31 s covers the 30.5 s needed; the further 5 s below would show a second notice.
    harness.StepSeconds(31.0f);
    EXPECT_EQ(counter.count, 1);
    // 0.5 s delay + 30 s of countdown, raised in the frame after the time first reached zero
    // (float subtraction may leave a sliver above zero for one more frame).
    EXPECT_GE(counter.at, 30.5);
    EXPECT_LE(counter.at, 30.5 + 3 * 0.02 + 1e-4);
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_EQ(timer->TimeRemaining(), 0.0f);
    harness.StepSeconds(5.0f);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(BattleTimer, ThePlayedLevelsMatchTimeWins)
{
    AddSave(0);
    // 7 s differs from the 60 s that the saved level 0 would give, so the label tells which source
    // was used.
    harness.GetScene().CreateObject("level").AddComponent<PlayedLevel>().m_MatchTime = 7;
    AddTimer();
    harness.Step();
    EXPECT_EQ(label->GetText(), "00:07");
    harness.StepSeconds(8.0f);
    EXPECT_EQ(counter.count, 1);
    EXPECT_GE(counter.at, 7.5);
    EXPECT_LE(counter.at, 7.5 + 3 * 0.02 + 1e-4);
}

TEST_F(BattleTimer, EnablingAgainRestartsFromTheFullTime)
{
    AddSave(1);
    AddTimer();
    harness.StepSeconds(10.0f);
    // 10 s less the 0.5 s delay leaves 9.5 s counted down, and 30 - 9.5 = 20.5.
    EXPECT_NEAR(timer->TimeRemaining(), 20.5f, 0.05f);
    timer->SetEnabled(false);
    harness.StepSeconds(3.0f);
    EXPECT_NEAR(timer->TimeRemaining(), 20.5f, 0.05f) << "paused while disabled";
    timer->SetEnabled(true);
    EXPECT_EQ(timer->TimeRemaining(), 30.0f);
    harness.StepSeconds(31.0f);
    // One notice in all: the run that was broken off must not raise its own as well.
    EXPECT_EQ(counter.count, 1);
}

TEST_F(BattleTimer, WithoutASaveManagerTheCountdownNeverStarts)
{
    AddTimer();
    // Far longer than the start delay, so a countdown that was merely late would show up.
    harness.StepSeconds(15.0f);
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_EQ(counter.count, 0);
}

// The last ten seconds tick once each, as each comes up on the display; the end itself does not.
TEST_F(BattleTimer, TheLastTenSecondsTickOnceEachAsTheyAreShown)
{
    AddSave(0);
    // 12 s leaves two silent seconds before the ticking range begins.
    harness.GetScene().CreateObject("level").AddComponent<PlayedLevel>().m_MatchTime = 12;
    {
        engine::ConstructionScope scope(harness.GetWorld());
        engine::SceneObject& audio = harness.GetScene().CreateObject("audio");
        auto& manager = audio.AddComponent<GameFlow::AudioManager>();
        manager.m_EffectSource = &audio.AddComponent<engine::AudioSource>();
    }
    TimerUI& countdown = AddTimer();
    countdown.GetSceneObject().AddComponent<engine::AudioSource>();
    auto& cue = countdown.GetSceneObject().AddComponent<GameFlow::EffectCue>();
    cue.m_Clip = "tick";
    cue.m_PlayOnEnable = false;
    countdown.m_TickCue = &cue;
    auto& backend =
        static_cast<engine::SilentAudioBackend&>(engine::AudioSystem::Of(harness.GetWorld()).Backend());
    std::vector<std::string> shownAtTicks;
    // 800 frames are 16 s, more than the 12.5 s needed, so a countdown that never ends fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 800 && counter.count == 0; ++frame)
    {
        const int before = backend.GetPlayCount("tick");
        harness.Step();
        if (backend.GetPlayCount("tick") > before)
        {
            // The label is read in the frame of the tick, so a tick that came before or after its
            // second would record the wrong text.
            shownAtTicks.push_back(label->GetText());
        }
    }
    ASSERT_EQ(counter.count, 1);
    harness.StepSeconds(2.0f);
    EXPECT_EQ(shownAtTicks, (std::vector<std::string>{"00:10", "00:09", "00:08", "00:07", "00:06", "00:05",
                                                      "00:04", "00:03", "00:02", "00:01"}));
    // The loop notes one entry per frame however many ticks fell in it; the total catches a
    // doubled tick, and the 2 s before it a late one.
    EXPECT_EQ(backend.GetPlayCount("tick"), 10);
}

// In the last ten seconds the pill beats once a second (large as the second comes up, at rest
// before the next) and the time turns the warning colour; the end puts both back.
TEST_F(BattleTimer, TheLastTenSecondsPulseAndTheEndPutsThePillBack)
{
    AddSave(0);
    harness.GetScene().CreateObject("level").AddComponent<PlayedLevel>().m_MatchTime = 12;
    TimerUI& countdown = AddTimer();
    engine::SceneObject& pill = harness.GetScene().CreateObject("pill");
    countdown.m_PulseTarget = &pill;
    const engine::Color own{0.1f, 0.2f, 0.3f, 1};
    label->SetColor(own);
    const auto scale = [&] { return pill.GetTransform().GetLocalScale().x; };
    // Both extremes start on the failing side: a pill that never grows stays at 1, and one that is
    // never measured stays at 2.
    float largest = 1.0f;
    float smallestInTheLastSeconds = 2.0f;
    bool warned = true;
    for (int frame = 0; frame < 800 && counter.count == 0; ++frame)
    {
        harness.Step();
        const float left = countdown.TimeRemaining();
        if (left > 10.0f)
        {
            EXPECT_EQ(scale(), 1.0f) << left << " s left";
            EXPECT_EQ(label->GetColor(), own);
        }
        else if (left > 0.0f)
        {
            largest = std::max(largest, scale());
            smallestInTheLastSeconds = std::min(smallestInTheLastSeconds, scale());
            warned = warned && label->GetColor() == countdown.m_WarningColor;
        }
    }
    ASSERT_EQ(counter.count, 1);
    // Frames sample the beat at intervals and may miss its peak, so 80 % of the full growth is
    // enough.
    EXPECT_GT(largest, 1.0f + TimerUI::kPulseScale * 0.8f);
    EXPECT_LT(smallestInTheLastSeconds, 1.01f);
    EXPECT_TRUE(warned);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(label->GetColor(), own);
}

TEST_F(BattleTimer, ALevelWithoutAMatchTimeIsReported)
{
    AddSave(7);
    // The capture must exist before the timer does: the error is expected without a single step.
    engine::LogCapture capture(harness.GetWorld().GetLog());
    AddTimer();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no match time for level index 7"));
}

} // namespace
