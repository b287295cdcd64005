/*
 * Checks three small behaviours in a world that is stepped by hand: an object that bobs and spins,
 * a detector that turns lost focus or an application pause into an event, and a boot loader that
 * finds no publisher SDK. The motion tests jump straight to chosen moments of game time and
 * compare the pose with the value worked out for that moment. The other two send notifications or
 * step a few frames, then read a flag, a count of raises or the captured log.
 */
#include "engine/core/MathUtil.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/testing/Harness.h"
#include "game/events/IGameEventListener.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/flow/AppPauseDetector.h"
#include "game/flow/BobAndSpin.h"
#include "game/flow/BootLoader.h"
#include "game/flow/SequenceManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

using engine::Vector3;
using engine::testing::Harness;
using GameFlow::BobAndSpin;

class FlowBobAndSpin : public ::testing::Test
{
protected:
    BobAndSpin& Add(Vector3 start)
    {
        engine::SceneObject& object = m_Harness.GetScene().CreateObject("Coin");
        object.GetTransform().SetPosition(start);
        return object.AddComponent<BobAndSpin>();
    }
    // Runs until `seconds` of game time have passed since the start.
    void RunTo(double seconds)
    {
        // The target is an absolute time and a single frame covers the whole gap: RunTo(2.0) after
        // π/10 s steps about 1.686 s. The target therefore has to lie ahead of the current time.
        m_Harness.SetFrameDelta(static_cast<float>(seconds - m_Harness.GetWorld().Time().TimeAsDouble()));
        m_Harness.Step();
    }
    static float Height(const BobAndSpin& b) { return b.GetTransform().GetPosition().y; }
    static float SpunDegrees(const BobAndSpin& b)
    {
        return engine::Quaternion::Angle(engine::Quaternion::Identity(), b.GetTransform().GetRotation());
    }

    Harness m_Harness;
};

TEST_F(FlowBobAndSpin, BobsAQuarterPeriodUpAndSpinsAFullTurnInTwoSeconds)
{
    BobAndSpin& coin = Add({1, 0, 0});
    // The cap on a frame's delta must exceed the longest jump made below, or the clock would stop
    // short of the requested time.
    m_Harness.GetWorld().Time().SetMaximumDeltaTime(10.0f);
    RunTo(std::numbers::pi / 10.0);
    EXPECT_NEAR(Height(coin), 0.2f, 1e-4f) << "sin(t × 5) × 0.2 at a quarter period";
    // A full turn in 2 s is 180 degrees per second, so π/10 s gives 18π, about 56.5 degrees.
    EXPECT_NEAR(SpunDegrees(coin), 18.0f * static_cast<float>(std::numbers::pi), 0.05f);
    EXPECT_NEAR(coin.GetTransform().GetPosition().x, 1.0f, 1e-6f) << "only up and down";
    RunTo(2.0);
    EXPECT_NEAR(SpunDegrees(coin), 0.0f, 0.05f) << "a full turn";
}

TEST_F(FlowBobAndSpin, ObjectsAlongZMoveOutOfStep)
{
    BobAndSpin& near = Add({0, 0, 0});
    BobAndSpin& far = Add({0, 0, 0.5f});
    m_Harness.GetWorld().Time().SetMaximumDeltaTime(10.0f);
    RunTo(0.25);
    const float farAtQuarter = Height(far);
    RunTo(1.25);
    // The near object at 1.25 s must stand where the far one stood at 0.25 s.
    EXPECT_NEAR(Height(near), farAtQuarter, 1e-4f) << "start z 0.5 × 2 = one second ahead";
}

TEST_F(FlowBobAndSpin, SwitchedOffMotionsLeaveThePoseAlone)
{
    BobAndSpin& still = Add({0, 1, 0});
    still.Bob = false;
    still.Spin = false;
    RunTo(0.3);
    EXPECT_FLOAT_EQ(Height(still), 1.0f);
    EXPECT_NEAR(SpunDegrees(still), 0.0f, 1e-3f);
}

// Counts raises of an event.
struct Counter : GameFlow::IGameEventListener
{
    int raises = 0;
    void OnEventRaised() override { ++raises; }
};

TEST(FlowAppPauseDetector, LosingFocusOrPausingRaisesThePauseEvent)
{
    Harness harness;
    auto pause = std::make_shared<GameFlow::LevelCompletedEvent>();
    Counter counter;
    pause->AddListener(&counter);
    auto& detector = harness.GetScene().CreateObject("Pause").AddComponent<GameFlow::AppPauseDetector>();
    detector.m_PauseEvent = pause;
    harness.GetWorld().NotifyApplicationFocus(false);
    EXPECT_TRUE(detector.IsPaused);
    EXPECT_EQ(counter.raises, 1);
    harness.GetWorld().NotifyApplicationFocus(true);
    EXPECT_FALSE(detector.IsPaused);
    harness.GetWorld().NotifyApplicationPause(true);
    EXPECT_TRUE(detector.IsPaused);
    harness.GetWorld().NotifyApplicationPause(false);
    EXPECT_FALSE(detector.IsPaused);
    EXPECT_EQ(counter.raises, 2) << "coming back raises nothing";
    // The counter lives on the stack and is destroyed before the event, so it leaves the listener
    // list while both still exist.
    pause->RemoveListener(&counter);
}

TEST(FlowBootLoader, WithoutAPublisherSdkNothingStartsAndTheReasonIsLogged)
{
    Harness harness;
    engine::LogCapture capture(harness.GetWorld().GetLog());
    harness.GetScene().CreateObject("Boot").AddComponent<GameFlow::BootLoader>();
    harness.Step(5);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no publisher SDK"));
    EXPECT_EQ(GameFlow::SequenceManager::Registered(harness.GetWorld()), nullptr);
}

} // namespace
