/*
 * Pins down the rules of the event channels that game objects use to talk to each other. Raising
 * calls the subscribers at once, in the order they subscribed, and passes the payload along;
 * nothing is stored for those who come later. The first tests let listeners write into a shared
 * log and compare it after each raise. The later ones cover typed payloads, a variable that
 * announces its writes, and a component that ties its subscription to being enabled.
 */
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/IntVariableSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/StringEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A listener that writes its name into a shared log and can change the list while called.
struct Listener
{
    std::string name;
    std::vector<std::string>* log = nullptr;
    VoidEventChannelSO* channel = nullptr;
    // Removed or added from inside the call, after the name is logged, so the log shows who was
    // called even when the list changes under the raise.
    Listener* removeOther = nullptr;
    Listener* addOther = nullptr;
    bool removeSelf = false;

    void OnRaised()
    {
        log->push_back(name);
        if (removeSelf)
        {
            channel->OnEventRaised.Disconnect<&Listener::OnRaised>(this);
        }
        if (removeOther)
        {
            channel->OnEventRaised.Disconnect<&Listener::OnRaised>(removeOther);
        }
        if (addOther)
        {
            channel->OnEventRaised.Connect<&Listener::OnRaised>(addOther);
        }
    }
    void OnOther() { log->push_back(name + "-other"); }
};

class ChannelFixture : public ::testing::Test
{
protected:
    // Clears the log first, so each result holds the calls of this one raise. It can be read
    // straight away because the listeners run before RaiseEvent returns.
    std::vector<std::string> Raise()
    {
        m_Log.clear();
        m_Channel.RaiseEvent();
        return m_Log;
    }
    Listener Make(const std::string& name)
    {
        // The values follow the order of the fields. A subscription is tied to the listener's
        // address, so a test keeps the result in a named local and connects that, not a copy.
        return Listener{name, &m_Log, &m_Channel, nullptr, nullptr, false};
    }

    VoidEventChannelSO m_Channel;
    std::vector<std::string> m_Log;
};

TEST_F(ChannelFixture, ANoticeRaisedBeforeSubscribingIsLost)
{
    Listener a = Make("a");
    EXPECT_TRUE(Raise().empty());
    m_Channel.OnEventRaised.Connect<&Listener::OnRaised>(&a);
    EXPECT_TRUE(m_Log.empty()) << "subscribing replays nothing";
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a"}));
}

TEST_F(ChannelFixture, DuplicatesAreCalledTwiceAndRemovalTakesTheMostRecent)
{
    Listener a = Make("a");
    Listener b = Make("b");
    Listener never = Make("never");
    auto& list = m_Channel.OnEventRaised;
    list.Connect<&Listener::OnRaised>(&a);
    list.Connect<&Listener::OnRaised>(&b);
    list.Connect<&Listener::OnRaised>(&a);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "b", "a"}));
    list.Disconnect<&Listener::OnRaised>(&a);
    // From a, b, a the last entry goes and a, b is left; taking the first would leave b, a.
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "b"})) << "the later of the two equal entries went";
    list.Disconnect<&Listener::OnRaised>(&never);
    list.Disconnect<&Listener::OnOther>(&a); // same object, other operation: not equal
    // Neither removal found a match: an entry is equal when both the object and the method are. An
    // unmatched removal changes nothing.
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "b"}));
}

// During the first raise a removes itself and b and adds c, yet the calls are a, b, as listed at
// the start. The changes show in the second raise, which calls c alone. A listener therefore has
// to stay alive until a running raise is over, even if it has just been removed.
TEST_F(ChannelFixture, ARaiseCallsTheListTakenWhenItBegan)
{
    Listener b = Make("b");
    Listener c = Make("c");
    Listener a = Make("a");
    a.removeSelf = true;
    a.removeOther = &b;
    a.addOther = &c;
    m_Channel.OnEventRaised.Connect<&Listener::OnRaised>(&a);
    m_Channel.OnEventRaised.Connect<&Listener::OnRaised>(&b);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a", "b"}))
        << "b was removed during the raise: still called by it";
    EXPECT_EQ(Raise(), (std::vector<std::string>{"c"}))
        << "a left, b was removed, c was added for the next raise";
}

struct Receiver
{
    std::vector<std::string> texts;
    std::vector<engine::SceneObject*> objects;
    std::vector<std::int32_t> ints;
    void OnText(const std::string& t) { texts.push_back(t); }
    void OnObject(engine::SceneObject* o) { objects.push_back(o); }
    void OnInt(std::int32_t v) { ints.push_back(v); }
};

TEST(ChannelTyped, PayloadsArriveUnchanged)
{
    Receiver r;
    StringEventChannelSO text;
    text.OnEventRaised.Connect<&Receiver::OnText>(&r);
    // Subscribed twice so that the second call shows the text still whole after the first one.
    text.OnEventRaised.Connect<&Receiver::OnText>(&r);
    const std::string long_(300, 'q');
    text.RaiseEvent(long_);
    EXPECT_EQ(r.texts, (std::vector<std::string>{long_, long_}));

    engine::testing::Harness h;
    engine::SceneObject& ledger = h.GetScene().CreateObject("ledger");
    SceneObjectEventChannelSO progress;
    progress.OnEventRaised.Connect<&Receiver::OnObject>(&r);
    progress.RaiseEvent(&ledger);
    // Null is a payload like any other: the listener is called with it, so handlers of this
    // channel must expect it.
    progress.RaiseEvent(nullptr);
    EXPECT_EQ(r.objects, (std::vector<engine::SceneObject*>{&ledger, nullptr}));

    IntEventChannelSO gold;
    gold.OnEventRaised.Connect<&Receiver::OnInt>(&r);
    gold.RaiseEvent(INT_MIN);
    EXPECT_EQ(r.ints, (std::vector<std::int32_t>{INT_MIN}));
}

// Reads the variable from inside the notice instead of taking a payload, so it sees the old value
// if the notice goes out before the new one is stored.
struct ValueWatcher
{
    IntVariableSO* variable = nullptr;
    std::vector<std::int32_t> seen;
    void OnSet() { seen.push_back(variable->Value()); }
};

TEST(ChannelIntVariable, EveryWriteNotifiesWithTheNewValueStored)
{
    IntVariableSO v;
    ValueWatcher w{&v, {}};
    v.OnValueSet.Connect<&ValueWatcher::OnSet>(&w);
    v.SetValue(4);
    v.SetValue(4);
    EXPECT_EQ(w.seen, (std::vector<std::int32_t>{4, 4})) << "writing the same value notifies again";
    EXPECT_EQ(v.Value(), 4);
}

// The listener convention: subscribe when enabled, remove the same handler when disabled.
class GameStartListener : public engine::Component
{
public:
    VoidEventChannelSO* m_GameStartEventSO = nullptr;
    int calls = 0;
    // Uses the channel unchecked, so it must be set before the component is enabled.
    void OnEnable() override
    {
        m_GameStartEventSO->OnEventRaised.Connect<&GameStartListener::OnGameStart>(this);
    }
    void OnDisable() override
    {
        m_GameStartEventSO->OnEventRaised.Disconnect<&GameStartListener::OnGameStart>(this);
    }
    void OnGameStart() { ++calls; }
};

TEST(ChannelListener, EnabledListenersHoldOneSubscriptionAndDisabledOnesNone)
{
    // Declared before the harness and so destroyed after it: the component keeps a plain pointer
    // to the channel and may still need it while the world is taken down.
    VoidEventChannelSO channel;
    engine::testing::Harness h;
    engine::SceneObject& obj = h.GetScene().CreateObject("listener");
    GameStartListener* listener = nullptr;
    {
        // Delays enabling to the end of the scope, after the channel has been set on the next
        // lines.
        engine::ConstructionScope scope(h.GetWorld());
        listener = &obj.AddComponent<GameStartListener>();
        listener->m_GameStartEventSO = &channel;
    }
    for (int i = 0; i < 3; ++i)
    {
        obj.SetActive(false);
        obj.SetActive(true);
    }
    // One subscription from the start plus three rounds of off and on: if disabling left its entry
    // behind, the count would be 4.
    EXPECT_EQ(channel.OnEventRaised.Count(), 1u);
    channel.RaiseEvent();
    EXPECT_EQ(listener->calls, 1);
    listener->SetEnabled(false);
    channel.RaiseEvent();
    EXPECT_EQ(listener->calls, 1) << "a disabled listener is never called";
    // Enabled again so that the destruction below has a subscription to remove.
    listener->SetEnabled(true);
    h.GetWorld().Destroy(obj);
    h.Step();
    // From here on the listener is gone and its pointer must not be used; the last raise runs on
    // an empty list.
    EXPECT_TRUE(channel.OnEventRaised.Empty()) << "destruction disables first";
    channel.RaiseEvent();
}

} // namespace
