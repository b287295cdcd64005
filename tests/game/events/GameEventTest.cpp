/*
 * Pins down how game events call their listeners: last added first, with a reset of the event's
 * data after the last call. Recorders write each call to a shared log and can add or remove
 * listeners in the middle of a raise, so comparing logs shows who was called, in which order and
 * with what Count. The rule under test is that a listener removed during a raise is not called
 * later in it, and one added has to wait for the next raise. The remaining tests cover raises
 * without listeners, the generic listener's subscription and lifetime, and loading authored events
 * by type.
 */
#include "engine/assets/AssetRegistry.h"
#include "engine/testing/Harness.h"
#include "game/events/GameEventTypes.h"
#include "game/events/GenericGameEventListener.h"
#include "game/events/ItemPickedEvent.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/events/LevelLostEvent.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using GameFlow::AbstractGameEvent;
using GameFlow::IGameEventListener;
using GameFlow::ItemPickedEvent;

// Logs its name and the event's Count, and may change the listener list while called.
class Recorder : public IGameEventListener
{
public:
    Recorder(std::string name, std::vector<std::string>& log, ItemPickedEvent& event)
        : m_Name(std::move(name)), m_Log(log), m_Event(event)
    {
    }
    void OnEventRaised() override
    {
        // Logged before the list changes, so a recorder that removes itself still shows the call
        // it received.
        m_Log.push_back(m_Name + ":" + std::to_string(m_Event.Count));
        // Removals run before additions, so a recorder named in both lists leaves and then rejoins
        // at the end.
        for (Recorder* r : removeOnCall)
        {
            m_Event.RemoveListener(r);
        }
        for (Recorder* r : addOnCall)
        {
            m_Event.AddListener(r);
        }
    }
    std::vector<Recorder*> removeOnCall;
    std::vector<Recorder*> addOnCall;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    ItemPickedEvent& m_Event;
};

// The recorders are reachable through public accessors because the wiring lambdas in the case
// table are not members and cannot use protected fields.
class GameEventFixture : public ::testing::Test
{
public:
    Recorder& A() { return a; }
    Recorder& B() { return b; }
    Recorder& C() { return c; }
    Recorder& D() { return d; }

protected:
    std::vector<std::string> Raise(std::int32_t count)
    {
        m_Log.clear();
        // Set anew for each raise, since the event resets Count to -1 once its listeners are done.
        m_Event.Count = count;
        m_Event.Raise();
        return m_Log;
    }

    // The event and the log must stay declared above the recorders, which keep references to both:
    // members are built in this order and destroyed in reverse.
    ItemPickedEvent m_Event;
    std::vector<std::string> m_Log;
    Recorder a{"a", m_Log, m_Event};
    Recorder b{"b", m_Log, m_Event};
    Recorder c{"c", m_Log, m_Event};
    Recorder d{"d", m_Log, m_Event};
};

TEST_F(GameEventFixture, ListenersAreCalledLastAddedFirstThenTheEventResets)
{
    m_Event.AddListener(&a);
    m_Event.AddListener(&b);
    m_Event.AddListener(&a); // already listed: once
    m_Event.AddListener(&c);
    EXPECT_EQ(Raise(5), (std::vector<std::string>{"c:5", "b:5", "a:5"}))
        << "listeners read Count during the raise";
    EXPECT_EQ(m_Event.Count, -1) << "Reset runs after the last listener";
}

TEST_F(GameEventFixture, AListenerLeavingWhileCalledDoesNotStopTheEarlierOnes)
{
    m_Event.AddListener(&a);
    m_Event.AddListener(&b);
    m_Event.AddListener(&c);
    // The one in the middle leaves: c has been called and a is still to come, so a slip in the
    // position would skip a or call someone twice.
    b.removeOnCall = {&b};
    EXPECT_EQ(Raise(1), (std::vector<std::string>{"c:1", "b:1", "a:1"}));
    EXPECT_EQ(Raise(2), (std::vector<std::string>{"c:2", "a:2"}));
}

struct ListChangeCase
{
    const char* name;
    // Sets up which recorder changes the list. It stays in force for the second raise as well, so
    // repeated adds and removes must be harmless.
    std::function<void(GameEventFixture&)> wire;
    std::vector<std::string> first;  // calls of the raise that changes the list
    std::vector<std::string> second; // calls of the next raise
};

class GameEventListChanges : public GameEventFixture, public ::testing::WithParamInterface<ListChangeCase>
{
};

void PrintTo(const ListChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Listeners are added as a, b, c and therefore called as c, b, a. The first raise shows the effect
// of a change while it is running, the second the list it left behind.
TEST_P(GameEventListChanges, NoListenerIsSkippedCalledTwiceOrCalledAfterLeaving)
{
    m_Event.AddListener(&a);
    m_Event.AddListener(&b);
    m_Event.AddListener(&c);
    GetParam().wire(*this);
    EXPECT_EQ(Raise(1), GetParam().first);
    EXPECT_EQ(Raise(2), GetParam().second);
}

// In the first case d joins while b is called, is absent from that raise, and then leads the next
// one as the last added. Adding it again in the second raise changes nothing.
INSTANTIATE_TEST_SUITE_P(GameEvent, GameEventListChanges,
                         ::testing::Values(ListChangeCase{"AddedDuringARaiseWaits",
                                                          [](auto& f) { f.B().addOnCall = {&f.D()}; },
                                                          {"c:1", "b:1", "a:1"},
                                                          {"d:2", "c:2", "b:2", "a:2"}},
                                           ListChangeCase{"RemovedBeforeReachedIsNotCalled",
                                                          [](auto& f) { f.C().removeOnCall = {&f.A()}; },
                                                          {"c:1", "b:1"},
                                                          {"c:2", "b:2"}},
                                           ListChangeCase{"RemovingSeveralNeitherRepeatsNorOverruns",
                                                          [](auto& f) {
                                                              // The first listener called removes the two still
                                                              // waiting, so the raise has to notice that the list
                                                              // is now shorter than its position.
                                                              f.C().removeOnCall = {&f.A(), &f.B()};
                                                          },
                                                          {"c:1"},
                                                          {"c:2"}},
                                           ListChangeCase{"RemovingEveryoneIncludingItself",
                                                          [](auto& f) {
                                                              // c was called before b empties the list, so it
                                                              // stays in the first log; a is gone before its turn,
                                                              // and the next raise calls nobody.
                                                              f.B().removeOnCall = {&f.A(), &f.B(), &f.C()};
                                                          },
                                                          {"c:1", "b:1"},
                                                          {}},
                                           ListChangeCase{"LeavingAndRejoiningWaitsForTheNextRaise",
                                                          [](auto& f)
                                                          {
                                                              // c ends up at the end of the list again, yet must
                                                              // not be called a second time in the same raise. It
                                                              // stays first in the next one.
                                                              f.C().removeOnCall = {&f.C()};
                                                              f.C().addOnCall = {&f.C()};
                                                          },
                                                          {"c:1", "b:1", "a:1"},
                                                          {"c:2", "b:2", "a:2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameEventReset, RaisingWithoutListenersOnlyResets)
{
    ItemPickedEvent picked;
    EXPECT_EQ(picked.Count, -1);
    picked.Count = 5;
    picked.Raise();
    EXPECT_EQ(picked.Count, -1);
    GameFlow::LevelCompletedEvent won;
    // Passes by returning normally: an event with no listeners must be raisable.
    won.Raise();
}

TEST(GameEventGenericListener, CallsItsHandlerWhileSubscribedAndLeavesWhenDestroyed)
{
    auto event = std::make_shared<GameFlow::LevelLostEvent>();
    int calls = 0;
    {
        // The inner block ends the listener's life while the event lives on, which is what the
        // checks after it rely on.
        GameFlow::GenericGameEventListener listener;
        listener.m_Event = event;
        listener.EventHandler = [&] { ++calls; };
        listener.Subscribe();
        // Subscribing twice must count once, so the single raise below gives one call, and one
        // Unsubscribe is enough to leave.
        listener.Subscribe();
        event->Raise();
        EXPECT_EQ(calls, 1);
        listener.Unsubscribe();
        event->Raise();
        EXPECT_EQ(calls, 1);
        listener.Subscribe();
        // Calling an empty std::function throws, so the listener has to check for a handler while
        // it is still subscribed.
        listener.EventHandler = nullptr;
        event->Raise(); // no handler: nothing to call
    }
    EXPECT_TRUE(event->Listeners().empty()) << "a destroyed listener removed itself";
    // Would reach a destroyed object if the listener were still in the list.
    event->Raise();
}

TEST(GameEventContent, AuthoredEventsLoadThroughTheirBase)
{
    engine::testing::Harness h;
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(h.GetWorld());
    // Registers the event types before anything is loaded, so the registry can create them from
    // their assets.
    GameFlow::GameEventTypes::Register(registry);
    auto won = registry.Load<AbstractGameEvent>("events/LevelCompleted");
    ASSERT_TRUE(won) << won.Error();
    // Loaded through the abstract base, the object must still be of its concrete type.
    EXPECT_NE(dynamic_cast<GameFlow::LevelCompletedEvent*>(won.Value().get()), nullptr);
    auto lost = registry.Load<GameFlow::LevelLostEvent>("events/LevelLost");
    ASSERT_TRUE(lost) << lost.Error();
    // Asking for the wrong concrete type must fail the load instead of returning a pointer of the
    // wrong type.
    EXPECT_FALSE(registry.Load<GameFlow::LevelLostEvent>("events/LevelCompleted"));
}

} // namespace
