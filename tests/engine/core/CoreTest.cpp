/*
 * Pins down the behaviour of the engine's basic helpers: rotations, rounding, random numbers,
 * object handles, signals, type names and the log. Most tests stand alone and need no world. The
 * signal tests share small listener types that write to a common log or count their calls, so the
 * order and number of handler calls can be compared after handlers leave, rejoin, raise again or
 * throw in the middle of a raise.
 */
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace
{

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Fixes the sign of the angles: a positive yaw turns forward to the right, and a negative pitch
// turns it up.
TEST(CoreMath, YawTurnsForwardTowardRight)
{
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::Forward(), Vector3::Up());
}

TEST(CoreMath, LookRotationPointsForwardAlongTheDirection)
{
    // (0, 1, 0) is the delicate direction, being parallel to world up, which then cannot help to
    // fix the roll. Several others are not of unit length, hence the normalised expectation.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {-3, 0.5f, 2}};
    for (const Vector3& d : dirs)
    {
        ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized());
    }
}

TEST(CoreMath, EulerAnglesRoundTrip)
{
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {300, 100, 5}};
    for (const Vector3& e : angles)
    {
        const Quaternion q = Quaternion::Euler(e);
        // Rotations are compared rather than angles, because different triples can name the same
        // rotation: a yaw of 270 is also a yaw of -90.
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(CoreMath, SlerpTakesTheShortestArc)
{
    const Quaternion a = Quaternion::Euler(0, 350, 0);
    const Quaternion b = Quaternion::Euler(0, 10, 0);
    // The short way from 350 to 10 degrees is 20 degrees through zero, so the middle is no
    // rotation at all. The long way would give 180.
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    EXPECT_LT(Quaternion::Angle(mid, Quaternion::Identity()), 0.01f);
}

TEST(CoreMath, RoundHalfEvenDecimalsGoesToTheEvenDigit)
{
    struct Case
    {
        double in;
        double out;
    };
    // 2.125 and 2.375 are exact in binary and so true ties: the first keeps its even 2, the second
    // moves from 7 to the even 8. 2.42f widens to a double slightly off 2.42 and must come back as
    // 2.42.
    const Case cases[] = {{2.125, 2.12}, {2.375, 2.38}, {2.42f, 2.42}, {0.5, 0.5}, {-2.125, -2.12}};
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(engine::math::RoundHalfEvenDecimals(c.in, 2), c.out) << c.in;
    }
    EXPECT_EQ(engine::math::RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(engine::math::RoundHalfEven(3.5), 4.0);
}

TEST(CoreRandom, SameSeedSameSequenceAndRangesHold)
{
    engine::Random a(42);
    engine::Random b(42);
    std::set<int> seen;
    // 2000 draws over 150 values give each about 13 chances, and the fixed seed makes the outcome
    // repeatable.
    for (int i = 0; i < 2000; ++i)
    {
        const int x = a.Range(50, 200);
        // `b` must make the same draws in the same order as `a`, or the two sequences fall out of
        // step.
        EXPECT_EQ(x, b.Range(50, 200));
        EXPECT_GE(x, 50);
        EXPECT_LT(x, 200);
        seen.insert(x);
        const float v = a.Value();
        EXPECT_EQ(v, b.Value());
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // The upper bound is excluded: 200 - 50 = 150 different values.
    EXPECT_EQ(seen.size(), 150u) << "every value of a half-open range is reachable";
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range yields its lower end";
}

TEST(CoreRandom, StateTellsWhetherTwoGeneratorsDrewAlike)
{
    engine::Random a(9);
    engine::Random b(9);
    EXPECT_EQ(a.GetState(), b.GetState());
    (void)a.NextUInt();
    EXPECT_NE(a.GetState(), b.GetState()) << "one draw more moves the state";
    (void)b.Value();
    EXPECT_EQ(a.GetState(), b.GetState()) << "any kind of draw advances it by one step";
}

TEST(CoreHandle, ReadsAsNoneOnceTheObjectIsGone)
{
    struct Thing : engine::Object
    {
        int value = 7;
    };
    auto owned = std::make_unique<Thing>();
    engine::Handle<Thing> h(owned.get());
    engine::Handle<Thing> copy = h;
    EXPECT_EQ(copy->value, 7);
    EXPECT_TRUE(h == copy);
    owned.reset();
    EXPECT_FALSE(h.IsAlive());
    EXPECT_TRUE(copy.Get() == nullptr);
    // Comparing two handles asks which object they name, while comparing with nullptr asks whether
    // the object is alive. A dead handle therefore equals nullptr but not an empty handle.
    EXPECT_FALSE(h == engine::Handle<Thing>()) << "a dead handle still names its old object";
    EXPECT_TRUE(h == nullptr);
}

struct Listener
{
    std::vector<int>* log = nullptr;
    engine::Signal<int>* signal = nullptr;
    int id = 0;
    // The entry holds both listener and value: id 2 receiving 5 logs 205.
    void OnValue(int v) { log->push_back(id * 100 + v); }
    // Disconnects from inside its own call, while the signal is still going through its
    // subscribers.
    void OnValueThenLeave(int v)
    {
        log->push_back(id * 100 + v);
        signal->Disconnect<&Listener::OnValueThenLeave>(this);
    }
};

TEST(CoreSignal, RaiseUsesTheSubscribersPresentWhenItBegan)
{
    engine::Signal<int> signal;
    std::vector<int> log;
    Listener a{&log, &signal, 1};
    Listener b{&log, &signal, 2};
    signal.Connect<&Listener::OnValueThenLeave>(&a);
    signal.Connect<&Listener::OnValue>(&b);
    signal.Connect<&Listener::OnValue>(&b); // twice: called twice
    signal.Raise(5);
    // `a` leaving in the middle of the raise does not make the signal skip `b`, which follows it.
    EXPECT_EQ(log, (std::vector<int>{105, 205, 205}));
    log.clear();
    signal.Raise(6);
    EXPECT_EQ(log, (std::vector<int>{206, 206})) << "a left during the previous raise";
    // Removes one of the two equal subscriptions, so the next raise reaches `b` once.
    signal.Disconnect<&Listener::OnValue>(&b);
    signal.Disconnect<&Listener::OnValue>(&a); // never subscribed: no change
    log.clear();
    signal.Raise(7);
    EXPECT_EQ(log, (std::vector<int>{207}));
}

// A handler that leaves and raises again must not be called by the inner raise: the list
// changes at once even while the outer raise walks its own snapshot.
struct Reentrant
{
    engine::Signal<>* signal = nullptr;
    int calls = 0;
    void OnRaise()
    {
        ++calls;
        // Must come before the inner raise: still connected, the handler would call itself without
        // end.
        signal->Disconnect<&Reentrant::OnRaise>(this);
        signal->Raise();
    }
};

TEST(CoreSignal, ReentrantRaiseSeesRemovalsAtOnce)
{
    engine::Signal<> signal;
    Reentrant r{&signal};
    signal.Connect<&Reentrant::OnRaise>(&r);
    signal.Raise();
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(signal.Empty());
}

struct Rejoin
{
    std::vector<int>* log = nullptr;
    engine::Signal<>* signal = nullptr;
    int id = 0;
    void OnRaise()
    {
        log->push_back(id);
        // Only the listener with id 1 rejoins, so the other keeps its place and the change of
        // order is visible.
        if (id == 1)
        {
            signal->Disconnect<&Rejoin::OnRaise>(this); // leave and join again: now last in line
            signal->Connect<&Rejoin::OnRaise>(this);
        }
    }
    void OnThrow() { throw std::runtime_error("handler failed"); }
};

TEST(CoreSignal, LeavingAndRejoiningDuringARaiseMovesToTheEnd)
{
    engine::Signal<> signal;
    std::vector<int> log;
    Rejoin a{&log, &signal, 1};
    Rejoin b{&log, &signal, 2};
    signal.Connect<&Rejoin::OnRaise>(&a);
    signal.Connect<&Rejoin::OnRaise>(&b);
    signal.Raise();
    signal.Raise();
    // The first raise logs 1, 2 and does not call the rejoined listener a second time. The next
    // one logs 2, 1, with that listener now last.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(signal.Count(), 2u);
}

TEST(CoreSignal, AThrowingHandlerEndsTheRaiseAndLeavesTheSignalUsable)
{
    engine::Signal<> signal;
    std::vector<int> log;
    // Connected ahead of `later`, so that the exception comes before that handler's turn.
    Rejoin thrower{&log, &signal, 0};
    Rejoin later{&log, &signal, 2};
    signal.Connect<&Rejoin::OnThrow>(&thrower);
    signal.Connect<&Rejoin::OnRaise>(&later);
    EXPECT_THROW(signal.Raise(), std::runtime_error);
    EXPECT_TRUE(log.empty()) << "handlers after the failing one are not called";
    signal.Disconnect<&Rejoin::OnThrow>(&thrower);
    // A second raise shows that the exception left no half-finished raise behind.
    signal.Raise();
    EXPECT_EQ(log, (std::vector<int>{2}));
}

namespace outer::inner
{
struct Widget
{
};
template <typename T>
struct Box
{
};
} // namespace outer::inner

TEST(CoreTypeName, DropsNamespacesOfTheOutermostName)
{
    EXPECT_EQ(engine::ShortTypeNameOf<outer::inner::Widget>(), "Widget");
    EXPECT_EQ(engine::ShortTypeNameOf<Reentrant>(), "Reentrant") << "anonymous namespace dropped too";
    // Only the qualifiers of the outer name are cut. The template argument keeps its full path.
    EXPECT_EQ(engine::ShortTypeNameOf<outer::inner::Box<outer::inner::Widget>>(), "Box<(anonymous namespace)::outer::inner::Widget>");
    EXPECT_EQ(engine::ShortTypeNameOf<int>(), "int");
}

TEST(CoreLog, CaptureTakesLinesInsteadOfPrinting)
{
    engine::Log log(true);
    {
        engine::LogCapture capture(log);
        log.Error("Unknown distribution type: 7");
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Unknown distribution type: 7"));
    }
    // Read after the capture has ended: a captured line still counts as an error and still enters
    // the history.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.History().back().message, "Unknown distribution type: 7");
}

} // namespace
