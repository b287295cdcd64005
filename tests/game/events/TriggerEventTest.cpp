/*
 * Walks bodies into trigger volumes on a stepped physics scene and checks which game events are
 * raised. The fixture builds a static box volume and a tagged kinematic sphere, and WalkIn moves
 * the sphere from outside to inside across stepped frames so that the trigger component reacts.
 * Small listeners count the raises or record the value an event carries while it is being raised.
 */
#include "game/events/TriggerEvent.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"
#include "game/events/IGameEventListener.h"
#include "game/events/ItemPickupTrigger.h"
#include "game/events/LevelCompletedEvent.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::SceneObject;
using engine::Vector3;

// Reads Count inside the callback because the event resets it after the raise, so a read after the
// walk would miss the value. The pointer is borrowed, and the test's shared_ptr keeps the event
// alive.
struct CountReader : GameFlow::IGameEventListener
{
    GameFlow::ItemPickedEvent* event = nullptr;
    std::vector<std::int32_t> seen;
    void OnEventRaised() override { seen.push_back(event->Count); }
};

struct Calls : GameFlow::IGameEventListener
{
    int count = 0;
    void OnEventRaised() override { ++count; }
};

class TriggerFixture : public ::testing::Test
{
protected:
    TriggerFixture() { m_Harness.SetFrameDelta(0.02f); } // one fixed step per frame

    // A trigger volume around the origin.
    SceneObject& AddVolume(const char* name)
    {
        SceneObject& o = m_Harness.GetScene().CreateObject(name);
        o.GetTransform().SetPosition({0, 0.5f, 0});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize({2, 1, 2});
        box.SetTrigger(true);
        return o;
    }
    // A moving body, tagged `tag`, starting outside the volume.
    SceneObject& AddBody(const char* name, const char* tag)
    {
        SceneObject& o = m_Harness.GetScene().CreateObject(name);
        o.SetTag(tag);
        // With a radius of 0.4 the sphere's nearest point is at x = 5.6, well clear of the volume
        // around the origin.
        o.GetTransform().SetPosition({6, 0.5f, 0});
        o.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
        o.AddComponent<engine::Rigidbody>().SetBodyType(engine::BodyType::Kinematic);
        return o;
    }
    void WalkIn(SceneObject& body)
    {
        // The first two frames let physics see the body outside. Without them the jump below could
        // be its first known position, and there would be no crossing to detect.
        m_Harness.Step(2);
        body.GetTransform().SetPosition({0.2f, 0.5f, 0});
        m_Harness.Step(2);
    }

    engine::testing::Harness m_Harness;
};

TEST_F(TriggerFixture, TriggerEventRaisesOnlyForThePlayer)
{
    auto event = std::make_shared<GameFlow::LevelCompletedEvent>();
    Calls calls;
    event->AddListener(&calls);
    SceneObject& volume = AddVolume("finish");
    volume.AddComponent<GameFlow::TriggerEvent>().m_Event = event;
    SceneObject& stranger = AddBody("opponent", "Untagged");
    WalkIn(stranger);
    EXPECT_EQ(calls.count, 0) << "only the player's body counts";
    SceneObject& player = AddBody("player", "Player");
    WalkIn(player);
    EXPECT_EQ(calls.count, 1);

    AddVolume("unwired").AddComponent<GameFlow::TriggerEvent>();
    // Moving back out first makes the second walk a fresh entry, which takes the count from 1 to
    // 2. Both volumes sit at the same place, so one walk enters both.
    player.GetTransform().SetPosition({6, 0.5f, 0});
    WalkIn(player); // an empty event field is no error
    EXPECT_EQ(calls.count, 2) << "the wired volume fired again, the unwired one did nothing";
}

TEST_F(TriggerFixture, ItemPickupShowsItsCountDuringTheRaiseAndSwitchesItselfOff)
{
    auto event = std::make_shared<GameFlow::ItemPickedEvent>();
    CountReader reader;
    reader.event = event.get();
    event->AddListener(&reader);
    SceneObject& pickup = AddVolume("pickup");
    auto& trigger = pickup.AddComponent<GameFlow::ItemPickupTrigger>();
    trigger.m_Event = event;
    // Five differs from the resting value of -1, so the recorded number can only be the one set on
    // the trigger.
    trigger.m_Count = 5;
    WalkIn(AddBody("player", "Player"));
    EXPECT_EQ(reader.seen, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(event->Count, -1) << "reset after the raise";
    EXPECT_FALSE(pickup.IsActiveSelf());
}

TEST_F(TriggerFixture, ItemPickupWithoutAnEventSaysSo)
{
    SceneObject& pickup = AddVolume("pickup");
    // A tag other than "Player" shows that the trigger compares against its own m_PlayerTag field.
    pickup.AddComponent<GameFlow::ItemPickupTrigger>().m_PlayerTag = "Hero";
    SceneObject& hero = AddBody("hero", "Hero");
    engine::LogCapture capture(m_Harness.GetWorld().GetLog());
    WalkIn(hero);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "ItemPickupTrigger on \"pickup\" has no event to raise"));
    // The pickup is used up even when there is no event to raise.
    EXPECT_FALSE(pickup.IsActiveSelf());
}

} // namespace
