/*
 * Drives a state machine frame by frame and checks when it enters, leaves and skips states. Most
 * tests build states that write to a shared journal, join them with links, run the machine on the
 * first one and step the harness; the order of the journal lines then proves the order of calls. A
 * finished task lets the links be asked for the next state, and event links add a flag that is
 * cleared on enabling. The later tests cover misuse, delays, the pause state's effect on the clock
 * and the frame in which a plain action runs.
 */
#include "game/flow/StateMachine.h"

#include "engine/core/FatalError.h"
#include "engine/testing/Harness.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/flow/DelayState.h"
#include "game/flow/EventLink.h"
#include "game/flow/Link.h"
#include "game/flow/PauseState.h"
#include "game/flow/State.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using engine::testing::Harness;
using GameFlow::AbstractState;
using GameFlow::EventLink;
using GameFlow::IState;
using GameFlow::Link;
using GameFlow::StateMachine;

// A state that writes what happens to it into a shared journal; its task lasts `frames` frames.
class JournalState : public AbstractState
{
public:
    // The journal is held by reference and shared by the states and links of a test, so it has to
    // outlive them.
    JournalState(std::string name, std::vector<std::string>& journal, int frames = 1)
        : m_Journal(journal), m_Frames(frames)
    {
        SetName(std::move(name));
    }
    // The journal line is written before the callback runs, so whatever the callback triggers is
    // recorded after it.
    void Enter() override
    {
        m_Journal.push_back("enter " + Name());
        if (onEnter)
        {
            onEnter();
        }
    }
    // The closing line is written only when the task resumes after its last awaited frame. A task
    // stopped earlier never writes it, which is how the tests tell a finished state from an
    // interrupted one.
    engine::Task Execute() override
    {
        for (int i = 0; i < m_Frames; ++i)
        {
            co_await engine::NextFrame{};
        }
        m_Journal.push_back("done " + Name());
    }
    void Exit() override { m_Journal.push_back("exit " + Name()); }

    std::function<void()> onEnter;

private:
    std::vector<std::string>& m_Journal;
    int m_Frames;
};

// A link that journals its enabling and disabling.
class JournalLink : public Link
{
public:
    JournalLink(IState* next, std::vector<std::string>& journal, std::string name)
        : Link(next), m_Journal(journal), m_Name(std::move(name))
    {
    }
    // Neither override calls the base class; the journal line is the whole effect, while the
    // target state still comes from Link.
    void Enable() override { m_Journal.push_back("enable " + m_Name); }
    void Disable() override { m_Journal.push_back("disable " + m_Name); }

private:
    std::vector<std::string>& m_Journal;
    std::string m_Name;
};

// Members are destroyed in reverse order, so the machine goes first, while its states, the journal
// and the world still exist. The states are held through unique_ptr so that references handed out
// earlier stay valid when the vector grows.
class FlowStateMachine : public ::testing::Test
{
protected:
    JournalState& Make(const std::string& name, int frames = 1)
    {
        m_States.push_back(std::make_unique<JournalState>(name, m_Journal, frames));
        return *m_States.back();
    }
    std::shared_ptr<GameFlow::AbstractGameEvent> MakeEvent()
    {
        return std::make_shared<GameFlow::LevelCompletedEvent>();
    }
    // Matches a whole line, so "done A" has to be written exactly as the state writes it.
    bool Journaled(const std::string& line) const
    {
        return std::find(m_Journal.begin(), m_Journal.end(), line) != m_Journal.end();
    }

    Harness m_Harness;
    std::vector<std::string> m_Journal;
    std::vector<std::unique_ptr<JournalState>> m_States;
    StateMachine m_Machine{m_Harness.GetWorld()};
};

TEST_F(FlowStateMachine, AFinishedStateMovesOnThroughItsLinkExitingBeforeTheNextEnters)
{
    JournalState& a = Make("A");
    JournalState& b = Make("B", 3);
    a.AddLink(std::make_shared<JournalLink>(&b, m_Journal, "a->b"));
    b.AddLink(std::make_shared<JournalLink>(&a, m_Journal, "b->a"));
    m_Machine.Run(&a);
    EXPECT_EQ(m_Machine.CurrentState(), &a);
    EXPECT_EQ(m_Journal, std::vector<std::string>{"enter A"}) << "entered inside Run; links untouched";

    m_Harness.Step();
    EXPECT_EQ(m_Machine.CurrentState(), &b);
    // The old state is left completely, its links disabled included, before the next is entered,
    // and the new links are enabled after that entry. No "enable a->b" appears, because Run does
    // not enable the links of the first state.
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"enter A", "done A", "exit A", "disable a->b", "enter B",
                                                   "enable b->a"}));
    // B was entered in frame 1 and awaits three frames, so it cannot have finished by frame 3; by
    // frame 5 the machine must have moved on.
    m_Harness.Step(2);
    EXPECT_EQ(m_Machine.CurrentState(), &b) << "links are asked only once the task has finished";
    m_Harness.Step(2);
    EXPECT_EQ(m_Machine.CurrentState(), &a);
}

TEST_F(FlowStateMachine, AStateWithoutLinksStaysCurrentForever)
{
    JournalState& a = Make("A");
    m_Machine.Run(&a);
    m_Harness.Step(30);
    EXPECT_EQ(m_Machine.CurrentState(), &a);
    EXPECT_TRUE(Journaled("done A"));
    EXPECT_FALSE(Journaled("exit A"));
    // A finished state with no way out keeps the loop alive; only the task has ended, not the
    // machine.
    EXPECT_TRUE(m_Machine.IsRunning());
}

TEST_F(FlowStateMachine, AnEventHeardWhileTheTaskRunsActsWhenItEnds)
{
    auto event = MakeEvent();
    JournalState& start = Make("Start");
    JournalState& waiting = Make("Waiting", 10);
    JournalState& after = Make("After");
    start.AddLink(std::make_shared<Link>(&waiting));
    waiting.AddLink(std::make_shared<EventLink>(event, &after));
    m_Machine.Run(&start);
    m_Harness.Step(2);
    ASSERT_EQ(m_Machine.CurrentState(), &waiting);
    event->Raise();
    // Ten frames have now passed since Run, but Waiting was entered during them and awaits ten of
    // its own. The event heard early is kept in the link until that task ends.
    m_Harness.Step(8);
    EXPECT_EQ(m_Machine.CurrentState(), &waiting);
    EXPECT_TRUE(m_Harness.StepUntil([&] { return m_Machine.CurrentState() == &after; }, 3));
}

TEST_F(FlowStateMachine, AnEventRaisedBeforeTheStateIsEnteredOrDuringEnterIsForgotten)
{
    auto event = MakeEvent();
    JournalState& start = Make("Start");
    JournalState& waiting = Make("Waiting");
    JournalState& after = Make("After");
    auto link = std::make_shared<EventLink>(event, &after);
    waiting.AddLink(link);
    start.AddLink(std::make_shared<Link>(&waiting));
    link->Enable(); // listening while another state is current
    event->Raise();
    // This raise comes during entry, before the machine enables the links, so the enabling wipes
    // it just as it wipes the earlier one.
    waiting.onEnter = [&] { event->Raise(); };
    m_Machine.Run(&start);
    m_Harness.Step(10);
    EXPECT_EQ(m_Machine.CurrentState(), &waiting) << "entering enables the link, which clears the flag";
    EXPECT_FALSE(link->EventRaised());
    event->Raise();
    m_Harness.Step(2);
    EXPECT_EQ(m_Machine.CurrentState(), &after);
}

TEST_F(FlowStateMachine, LeavingAStateStopsItsEventLinksListening)
{
    auto event = MakeEvent();
    JournalState& a = Make("A");
    JournalState& b = Make("B");
    a.AddLink(std::make_shared<EventLink>(event, &b));
    m_Machine.Run(&a);
    // Without this call the link would not listen, since Run leaves the first state's links
    // untouched, and the raise below would go unheard.
    a.EnableLinks(); // the first state's owner enables its links
    EXPECT_EQ(event->Listeners().size(), 1u);
    event->Raise();
    m_Harness.Step(3);
    ASSERT_EQ(m_Machine.CurrentState(), &b);
    EXPECT_TRUE(event->Listeners().empty());
}

TEST_F(FlowStateMachine, TheFirstValidLinkInAddOrderWins)
{
    JournalState& a = Make("A");
    JournalState& first = Make("First");
    JournalState& second = Make("Second");
    auto toFirst = std::make_shared<Link>(&first);
    a.AddLink(toFirst);
    a.AddLink(std::make_shared<Link>(&second));
    a.AddLink(toFirst);
    EXPECT_EQ(a.Links().size(), 2u) << "the same link is listed once";
    // It leads to the same state as a listed link but is another object; removal goes by the
    // link's identity, so the list keeps both entries.
    Link stranger(&second);
    a.RemoveLink(&stranger);
    EXPECT_EQ(a.Links().size(), 2u);
    IState* next = nullptr;
    EXPECT_TRUE(a.ValidateLinks(next));
    EXPECT_EQ(next, &first);
    a.RemoveLink(toFirst.get());
    EXPECT_TRUE(a.ValidateLinks(next));
    EXPECT_EQ(next, &second);
    a.RemoveAllLinks();
    EXPECT_FALSE(a.ValidateLinks(next));
    // The result still held the second state from the call before, so this shows that a failed
    // validation overwrites it with null.
    EXPECT_EQ(next, nullptr);
}

TEST_F(FlowStateMachine, RunTwiceStartsOneLoopAndStopOnAStoppedMachineDoesNothing)
{
    JournalState& a = Make("A");
    JournalState& b = Make("B", 100);
    a.AddLink(std::make_shared<Link>(&b));
    m_Machine.Stop();
    EXPECT_FALSE(m_Machine.IsRunning());
    m_Machine.Run(&a);
    // The count is taken while the first loop runs; an equal count after the second Run means no
    // further loop was started.
    const std::size_t tasks = m_Harness.GetWorld().Tasks().RunningCount();
    m_Machine.Run();
    EXPECT_EQ(m_Harness.GetWorld().Tasks().RunningCount(), tasks);
    m_Harness.Step(2);
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "enter B"), 1) << "one loop, one transition";
}

TEST_F(FlowStateMachine, StopDuringATaskExitsTheStateAndClearsIt)
{
    JournalState& a = Make("A", 50);
    m_Machine.Run(&a);
    m_Harness.Step(3);
    m_Machine.Stop();
    EXPECT_TRUE(Journaled("exit A"));
    EXPECT_FALSE(Journaled("done A"));
    EXPECT_EQ(m_Machine.CurrentState(), nullptr);
    EXPECT_FALSE(m_Machine.IsRunning());
    // Neither the machine's loop nor the interrupted task of A may be left behind in the
    // scheduler.
    EXPECT_EQ(m_Harness.GetWorld().Tasks().RunningCount(), 0u);
}

TEST_F(FlowStateMachine, SettingAStateWhileAnotherRunsSkipsTheRunningOne)
{
    JournalState& a = Make("A", 50);
    JournalState& b = Make("B");
    m_Machine.Run(&a);
    m_Harness.Step();
    m_Machine.SetCurrentState(&b);
    // The switch happens inside the call, with no frame stepped. "done A" is missing because the
    // 50-frame task is cut off.
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"enter A", "exit A", "enter B"}));
    EXPECT_EQ(m_Machine.CurrentState(), &b);
}

TEST_F(FlowStateMachine, ANullStateIsRefusedNamingTheParameter)
{
    try
    {
        m_Machine.SetCurrentState(nullptr);
        FAIL() << "a null state was accepted";
    }
    catch (const std::invalid_argument& e)
    {
        // The quotes are part of the search, so the message has to name the parameter itself and
        // not merely contain the word.
        EXPECT_NE(std::string(e.what()).find("\"state\""), std::string::npos);
    }
    EXPECT_EQ(m_Machine.CurrentState(), nullptr);
}

TEST_F(FlowStateMachine, SkippingWithoutACurrentStateIsAFatalError)
{
    // A local subclass wraps Skip in a public method so that the test can call it with no state
    // ever set.
    struct Misuse : StateMachine
    {
        using StateMachine::StateMachine;
        void SkipNow() { Skip(); }
    } machine(m_Harness.GetWorld());
    try
    {
        machine.SkipNow();
        FAIL() << "no error";
    }
    catch (const engine::FatalError& e)
    {
        EXPECT_STREQ(e.what(), "CurrentState is null!");
    }
}

TEST_F(FlowStateMachine, ADelayLetsTheNextStateBeginOnceItsSecondsHavePassed)
{
    GameFlow::DelayState delay(m_Harness.GetWorld(), 2.0f);
    EXPECT_EQ(delay.Name(), "DelayState");
    JournalState& start = Make("Start");
    JournalState& after = Make("After");
    start.AddLink(std::make_shared<Link>(&delay));
    delay.AddLink(std::make_shared<Link>(&after));
    m_Machine.Run(&start);
    m_Harness.Step(); // Start finishes and the delay begins
    ASSERT_EQ(m_Machine.CurrentState(), &delay);
    const double delayBegan = m_Harness.GetWorld().Time().TimeAsDouble();
    // A negative start serves as "not yet entered", since game time is not below zero; the wait
    // below ends as soon as the callback stores a real time.
    double afterBegan = -1.0;
    after.onEnter = [&] { afterBegan = m_Harness.GetWorld().Time().TimeAsDouble(); };
    m_Harness.StepUntil([&] { return afterBegan >= 0.0; }, 200);
    const double frame = m_Harness.FrameDelta();
    EXPECT_GE(afterBegan - delayBegan, 2.0 - 1e-6);
    // The delay's task ends in the first frame at 2 s; the loop, which runs before it in a
    // frame, moves on in the next.
    EXPECT_LE(afterBegan - delayBegan, 2.0 + 1.5 * frame);
}

TEST_F(FlowStateMachine, AZeroDelayMovesOnInConsecutiveFrames)
{
    GameFlow::DelayState delay(m_Harness.GetWorld(), 0.0f);
    JournalState& start = Make("Start");
    JournalState& after = Make("After");
    start.AddLink(std::make_shared<Link>(&delay));
    delay.AddLink(std::make_shared<Link>(&after));
    m_Machine.Run(&start);
    m_Harness.Step();
    ASSERT_EQ(m_Machine.CurrentState(), &delay);
    // Start ended in the first frame and the delay in this one: even a wait of zero takes a frame
    // of its own.
    m_Harness.Step();
    EXPECT_EQ(m_Machine.CurrentState(), &after);
}

TEST_F(FlowStateMachine, LeavingAPauseStateRestoresTheClock)
{
    engine::World& world = m_Harness.GetWorld();
    GameFlow::PauseState pause(world, [&] { world.Time().SetTimeScale(0.0f); });
    EXPECT_EQ(pause.Name(), "PauseState");
    JournalState& after = Make("After");
    pause.AddLink(std::make_shared<Link>(&after));
    // A value other than 0.02 is set before entry, so the check at the end shows that leaving
    // writes 0.02 and does not put back what was found on entry.
    world.Time().SetFixedDeltaTime(0.05f);
    m_Machine.Run(&pause);
    EXPECT_FLOAT_EQ(world.Time().TimeScale(), 0.0f) << "the action runs at entry";
    // The state ends although the time scale is 0, so its task cannot depend on scaled time moving
    // forward.
    m_Harness.Step(3);
    ASSERT_EQ(m_Machine.CurrentState(), &after);
    EXPECT_FLOAT_EQ(world.Time().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.Time().FixedDeltaTime(), 0.02f);
}

TEST_F(FlowStateMachine, AStateActionRunsOneFrameAfterEntry)
{
    int runs = 0;
    GameFlow::State state([&] { ++runs; });
    m_Machine.Run(&state);
    // Running the machine enters the state at once, but the action waits for the next frame; later
    // frames must not repeat it.
    EXPECT_EQ(runs, 0);
    m_Harness.Step();
    EXPECT_EQ(runs, 1);
    m_Harness.Step(5);
    EXPECT_EQ(runs, 1);
}

} // namespace
