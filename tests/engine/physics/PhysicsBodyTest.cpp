#include "PhysicsFixture.h"

#include "engine/physics/BoxMerger.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using physics_test::PhysicsFixture;

namespace
{

class PhysicsBody : public PhysicsFixture
{
protected:
    Rigidbody& AddBall(Vector3 p, float radius = 0.25f)
    {
        SceneObject& o = Scene().CreateObject("ball");
        o.GetTransform().SetPosition(p);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o.AddComponent<Rigidbody>();
    }
};

TEST_F(PhysicsBody, DynamicBodyLandsOnTheGroundAndFallsThroughAHole)
{
    AddField(4, 4);
    Rigidbody& ball = AddBall({1.5f, 2.0f, 1.5f});
    m_Harness.StepSeconds(2.0f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.25f, 0.03f);
    EXPECT_LT(ball.GetVelocity().Length(), 0.1f);

    // The tile under the ball turns into a trigger: the ball wakes and falls.
    Tile(1, 1, 4).SetTrigger(true);
    m_Harness.StepSeconds(1.0f);
    EXPECT_LT(ball.GetTransform().GetPosition().y, -1.0f);
}

// A tile switched between solid and trigger keeps its volume; moved in the same frame, it must
// still be met where it went, as what it became, by queries and by bodies alike.
TEST_F(PhysicsBody, ATileMovedAndSwitchedInOneFrameIsWhereItWentAsWhatItBecame)
{
    AddField(4, 4);
    BoxCollider& sunk = Tile(1, 1, 4);
    BoxCollider& raised = Tile(2, 2, 4);
    raised.SetTrigger(true);
    m_Harness.Step();

    sunk.GetTransform().SetPosition({1.5f, -1.1f, 1.5f});
    sunk.SetTrigger(true);
    raised.GetTransform().SetPosition({2.5f, 0.4f, 2.5f});
    raised.SetTrigger(false);
    const auto solidBelow = [&](float x, float z, RaycastHit& hit)
    {
        return Physics().Raycast(Ray{{x, 5.0f, z}, {0.0f, -1.0f, 0.0f}}, 10.0f, hit, kAllLayers,
                                 QueryTriggers::Ignore);
    };
    RaycastHit hit;
    EXPECT_FALSE(solidBelow(1.5f, 1.5f, hit)) << "the sunk tile is a trigger now";
    ASSERT_TRUE(solidBelow(2.5f, 2.5f, hit));
    EXPECT_EQ(&hit.collider->GetSceneObject(), &raised.GetSceneObject());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "met on its new top";

    Rigidbody& onRaised = AddBall({2.5f, 2.0f, 2.5f});
    Rigidbody& overSunk = AddBall({1.5f, 2.0f, 1.5f});
    m_Harness.StepSeconds(2.0f);
    EXPECT_NEAR(onRaised.GetTransform().GetPosition().y, 0.75f, 0.03f);
    EXPECT_LT(overSunk.GetTransform().GetPosition().y, -1.0f);
}

TEST_F(PhysicsBody, StaticTilesBecomeOneMergedObjectPerChunk)
{
    AddField(8, 8); // one 8 × 8 chunk
    m_Harness.StepSeconds(0.02f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 1);
    Tile(4, 4, 8).SetTrigger(true);
    Tile(7, 2, 8).SetEnabled(false);
    m_Harness.StepSeconds(0.02f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 1) << "holes re-merge the chunk, they add no objects";
    EXPECT_EQ(Physics().GetColliderCount(), 63u);
    AddTile(8, 0); // the next chunk
    m_Harness.StepSeconds(0.02f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 2);
}

// Carves a tile from its Update, as a bomb's task does in the middle of a frame.
class TileCarver : public Component
{
public:
    void Update() override
    {
        if (tile != nullptr)
        {
            tile->SetTrigger(true);
            tile = nullptr;
        }
    }
    BoxCollider* tile = nullptr;
};

// The frame after a carve starts the re-plans it causes: the ground's own update belongs to the
// carve's frame, or the two would meet in one frame.
TEST_F(PhysicsBody, ATileCarvedDuringAFrameLeavesTheGroundByTheFramesEnd)
{
    AddTile(0, 0);
    BoxCollider& lone = AddTile(8, 0); // alone in its chunk
    m_Harness.Step();
    ASSERT_EQ(Physics().GetSimulationObjectCount(), 2);
    Scene().CreateObject("carver").AddComponent<TileCarver>().tile = &lone;
    m_Harness.Step();
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 1) << "its emptied chunk is out of the simulation";
}

// Pooled objects switch off and on again with the same colliders, and their simulated bodies
// are handed out again: a body back in play must behave like a new one, at rest where it is
// put, with nothing left of its past flight.
TEST_F(PhysicsBody, ABodySwitchedOffAndOnAgainStartsLikeANewOne)
{
    Rigidbody& reused = AddBall({0.0f, 5.0f, 0.0f});
    m_Harness.StepSeconds(0.5f);
    reused.AddExplosionForce(50.0f, {0.5f, 4.0f, 0.3f}, 5.0f);
    m_Harness.StepSeconds(0.1f);
    ASSERT_GT(reused.GetVelocity().Length(), 3.0f) << "it was flying when switched off";
    reused.GetSceneObject().SetActive(false);
    m_Harness.StepSeconds(0.02f);
    reused.GetTransform().SetPosition({10.0f, 5.0f, 0.0f});
    reused.GetTransform().SetRotation(Quaternion::Identity());
    reused.GetSceneObject().SetActive(true);
    Rigidbody& fresh = AddBall({20.0f, 5.0f, 0.0f});
    for (int i = 0; i < 20; ++i)
    {
        m_Harness.StepSeconds(0.02f);
        const Vector3 a = reused.GetTransform().GetPosition() - Vector3{10.0f, 0.0f, 0.0f};
        const Vector3 b = fresh.GetTransform().GetPosition() - Vector3{20.0f, 0.0f, 0.0f};
        ASSERT_NEAR(a.x, b.x, 1e-5f) << "step " << i;
        ASSERT_NEAR(a.y, b.y, 1e-5f) << "step " << i;
        ASSERT_NEAR(a.z, b.z, 1e-5f) << "step " << i;
    }
}

// A chunk whose every tile turns into a hole leaves the simulation and comes back when a tile
// is rebuilt, solid as before.
TEST_F(PhysicsBody, AnEmptiedChunkIsSolidAgainOnceATileIsRebuilt)
{
    AddField(2, 2);
    m_Harness.StepSeconds(0.02f);
    for (BoxCollider* tile : m_Tiles)
    {
        tile->SetTrigger(true);
    }
    m_Harness.StepSeconds(0.02f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 0);
    Tile(1, 1, 2).SetTrigger(false);
    Rigidbody& ball = AddBall({1.5f, 1.0f, 1.5f});
    m_Harness.StepSeconds(1.5f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 2) << "the chunk and the ball";
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.25f, 0.03f) << "it lands on the rebuilt tile";
}

// Carves and restores edit a chunk's merged boxes around the tile instead of re-merging it:
// after any of them, a ball dropped on each tile of a 10 × 10 field (four chunks) falls through
// exactly the holes. Edits in one step pile up before the chunk is rebuilt; a tile laid twice
// makes its chunk re-merge instead (carving one of the two must leave the ground there).
TEST_F(PhysicsBody, BallsFallThroughExactlyTheHolesLeftByCarvesAndRestores)
{
    constexpr int kSide = 10;
    using Toggles = std::vector<std::pair<int, int>>; // in one step: carved if standing, else restored
    struct Case
    {
        const char* name;
        std::vector<Toggles> steps;
        bool doubledTile = false;   // a second tile at (3, 3)
        bool lastColumnOut = false; // column 9 starts as holes, so restoring one grows its chunks
    };
    const std::vector<Case> cases = {
        {"one hole", {{{4, 4}}}},
        {"a hole restored", {{{4, 4}}, {{4, 4}}}},
        {"holes on a chunk's border", {{{7, 3}, {8, 3}}, {{7, 4}}, {{7, 3}}}},
        {"edits piled up before a step", {{{2, 2}, {3, 2}, {2, 2}, {2, 3}, {1, 1}}}},
        {"a row across two chunks, mended in part",
         {{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}, {{7, 5}}, {{8, 5}}, {{6, 4}}}},
        {"a corner of every chunk", {{{0, 0}, {7, 7}, {8, 8}, {9, 0}, {0, 9}}, {{7, 7}}}},
        {"a tile laid twice", {{{3, 3}}, {{3, 4}}}, true},
        {"tiles restored past their chunks' bounds", {{{9, 4}}, {{9, 9}, {9, 8}}}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::testing::Harness harness;
        harness.SetFrameDelta(0.02f);
        engine::Scene& scene = harness.GetScene();
        std::vector<BoxCollider*> tiles;
        auto addTile = [&scene](int x, int z) -> BoxCollider&
        {
            SceneObject& o = scene.CreateObject("tile");
            o.GetTransform().SetPosition({static_cast<float>(x) + 0.5f, -0.1f, static_cast<float>(z) + 0.5f});
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({1.0f, 0.2f, 1.0f});
            return box;
        };
        for (int z = 0; z < kSide; ++z)
        {
            for (int x = 0; x < kSide; ++x)
            {
                tiles.push_back(&addTile(x, z));
            }
        }
        if (c.doubledTile)
        {
            addTile(3, 3);
        }
        bool hole[kSide][kSide] = {};
        for (int z = 0; z < kSide && c.lastColumnOut; ++z)
        {
            hole[z][kSide - 1] = true;
            tiles[static_cast<std::size_t>(z * kSide + kSide - 1)]->SetTrigger(true);
        }
        harness.Step();
        for (const Toggles& step : c.steps)
        {
            for (const auto& [x, z] : step)
            {
                hole[z][x] = !hole[z][x];
                tiles[static_cast<std::size_t>(z * kSide + x)]->SetTrigger(hole[z][x]);
            }
            harness.Step();
        }
        if (c.doubledTile)
        {
            hole[3][3] = false;
        }
        std::vector<Rigidbody*> balls;
        for (int z = 0; z < kSide; ++z)
        {
            for (int x = 0; x < kSide; ++x)
            {
                SceneObject& o = scene.CreateObject("ball");
                o.GetTransform().SetPosition(
                    {static_cast<float>(x) + 0.5f, 0.6f, static_cast<float>(z) + 0.5f});
                o.AddComponent<SphereCollider>().SetRadius(0.25f);
                balls.push_back(&o.AddComponent<Rigidbody>());
            }
        }
        harness.StepSeconds(0.8f);
        for (int z = 0; z < kSide; ++z)
        {
            for (int x = 0; x < kSide; ++x)
            {
                const float y =
                    balls[static_cast<std::size_t>(z * kSide + x)]->GetTransform().GetPosition().y;
                if (hole[z][x])
                {
                    EXPECT_LT(y, -1.0f) << "the ball over the hole at " << x << "," << z << " fell";
                }
                else
                {
                    EXPECT_NEAR(y, 0.25f, 0.03f) << "the ball on the tile at " << x << "," << z << " rests";
                }
            }
        }
    }
}

// A static box thrown to the far end of the float range (a broken level, a runaway
// computation) still gets a ground chunk, without an overflowing conversion, and the field near
// the origin keeps working.
TEST_F(PhysicsBody, AStaticBoxAtTheEndOfTheFloatRangeLeavesTheFieldWorking)
{
    AddField(2, 2);
    for (const float far : {3.0e38f, -3.0e38f, 2.8e32f})
    {
        SceneObject& o = Scene().CreateObject("far");
        o.GetTransform().SetPosition({far, 0.0f, -far});
        o.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    }
    Rigidbody& ball = AddBall({1.0f, 1.0f, 1.0f});
    m_Harness.StepSeconds(1.5f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.25f, 0.03f);
}

TEST_F(PhysicsBody, GravitySwitchAndKinematicVelocity)
{
    Rigidbody& floating = AddBall({0, 5, 0});
    floating.SetUseGravity(false);
    Rigidbody& falling = AddBall({3, 5, 0});
    Rigidbody& carried = AddBall({6, 5, 0});
    carried.SetBodyType(BodyType::Kinematic);
    for (int i = 0; i < 25; ++i)
    {
        carried.GetTransform().SetPosition({6.0f + 0.1f * static_cast<float>(i + 1), 5.0f, 0.0f});
        m_Harness.StepSeconds(0.02f);
    }
    EXPECT_NEAR(floating.GetTransform().GetPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(falling.GetTransform().GetPosition().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(falling.GetVelocity().y, -9.81f * 0.5f, 0.5f);
    EXPECT_NEAR(carried.GetVelocity().x, 5.0f, 0.2f) << "measured from the transform's motion";
    EXPECT_NEAR(carried.GetTransform().GetPosition().y, 5.0f, 1e-4f);
}

// Bullet takes a kinematic body's pose when it steps: however often the body moves between two
// steps (queries reading it in between), the step pushes with its last pose.
TEST_F(PhysicsBody, AKinematicBodyMovedSeveralTimesInAStepPushesAsIfMovedOnce)
{
    std::vector<SceneObject*> pushers;
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 2; ++i)
    {
        const float z = 10.0f * static_cast<float>(i); // each far from the others
        pushers.push_back(&AddKinematicSphere("pusher", {2.0f, 0.5f, z}, 0.5f));
        SceneObject& loose = Scene().CreateObject("loose");
        loose.GetTransform().SetPosition({3.0f, 0.5f, z});
        loose.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        Rigidbody& box = loose.AddComponent<Rigidbody>();
        box.SetUseGravity(false);
        boxes.push_back(&box);
    }
    m_Harness.StepSeconds(0.02f);
    for (int step = 0; step < 10; ++step)
    {
        for (int i = 0; i < 2; ++i)
        {
            Transform& t = pushers[static_cast<std::size_t>(i)]->GetTransform();
            const Vector3 to{2.0f + 0.06f * static_cast<float>(step + 1), 0.5f, 10.0f * static_cast<float>(i)};
            if (i == 1) // by way of two other places, each read by a query
            {
                std::vector<Collider*> found;
                t.SetPosition(to + Vector3{0.5f, 0.0f, 0.0f});
                Physics().OverlapSphere(to, 0.1f, found);
                t.SetPosition(to - Vector3{0.3f, 0.0f, 0.0f});
                Physics().OverlapSphere(to, 0.1f, found);
            }
            t.SetPosition(to);
        }
        m_Harness.StepSeconds(0.02f);
    }
    const float pushed = boxes[0]->GetTransform().GetPosition().x;
    EXPECT_GT(pushed, 3.1f);
    EXPECT_FLOAT_EQ(boxes[1]->GetTransform().GetPosition().x, pushed) << "moved three times a step";
}

TEST_F(PhysicsBody, ExplosionForceFallsToZeroAtTheRadius)
{
    struct Case
    {
        float distance; // from the explosion to the body's nearest point
        float upwards;
        float expectedSpeed;
    };
    // force 600 N for one 0.02 s step on 1 kg: 12 m/s at the centre.
    const std::vector<Case> cases = {{0.0f, 0.0f, 12.0f}, {1.0f, 0.0f, 6.0f}, {1.5f, 0.0f, 3.0f},
                                     {2.0f, 0.0f, 0.0f},  {2.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 6.0f}};
    for (const Case& c : cases)
    {
        engine::testing::Harness harness;
        SceneObject& o = harness.GetScene().CreateObject("ball");
        const float radius = 0.1f;
        o.GetTransform().SetPosition({c.distance + radius, 0, 0});
        o.AddComponent<SphereCollider>().SetRadius(radius);
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        harness.Step();
        body.AddExplosionForce(600.0f, {0, 0, 0}, 2.0f, c.upwards);
        harness.StepSeconds(0.02f);
        const Vector3 v = body.GetVelocity();
        EXPECT_NEAR(v.Length(), c.expectedSpeed, 0.05f) << "distance " << c.distance;
        if (c.upwards > 0.0f)
        {
            EXPECT_GT(v.y, 1.0f) << "an upward modifier lifts";
        }
        else if (c.expectedSpeed > 0.0f)
        {
            EXPECT_NEAR(v.y, 0.0f, 1e-3f);
            EXPECT_GT(v.x, 0.0f) << "pushed away from the explosion";
        }
    }
}

TEST(PhysicsBoxMerger, MergesAGridIntoCoveringRectangles)
{
    auto tile = [](int x, int z)
    {
        return Bounds{{static_cast<float>(x), -0.2f, static_cast<float>(z)},
                      {static_cast<float>(x + 1), 0.0f, static_cast<float>(z + 1)}};
    };
    std::vector<Bounds> boxes;
    std::vector<Bounds> merged;
    for (int z = 0; z < 4; ++z)
    {
        for (int x = 0; x < 4; ++x)
        {
            boxes.push_back(tile(x, z));
        }
    }
    box_merger::Merge(boxes, merged);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].max.x, 4.0f);
    EXPECT_EQ(merged[0].max.z, 4.0f);

    // A hole in the middle: the pieces cover the 15 tiles exactly, without overlap.
    boxes.clear();
    for (int z = 0; z < 4; ++z)
    {
        for (int x = 0; x < 4; ++x)
        {
            if (x != 1 || z != 2)
            {
                boxes.push_back(tile(x, z));
            }
        }
    }
    box_merger::Merge(boxes, merged);
    EXPECT_LE(merged.size(), 4u);
    float area = 0.0f;
    for (const Bounds& b : merged)
    {
        area += (b.max.x - b.min.x) * (b.max.z - b.min.z);
        const bool coversHole = b.min.x < 2.0f && b.max.x > 1.0f && b.min.z < 3.0f && b.max.z > 2.0f;
        EXPECT_FALSE(coversHole);
    }
    EXPECT_FLOAT_EQ(area, 15.0f);
}

// A loose box (a broken tile's copy: its volume hangs below its object's origin) thrown
// tumbling onto the field comes to rest flat on it, neither sunk nor jittering, and sleeps.
TEST_F(PhysicsBody, AThrownTumblingBoxComesToRestFlatOnTheFieldAndSleeps)
{
    struct Throw
    {
        const char* name;
        Vector3 velocity;
        Vector3 spin;
    };
    const Throw throws[] = {
        {"dropped flat", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"tossed up, spinning", {1.0f, 3.0f, 0.5f}, {4.0f, 1.0f, -2.0f}},
        {"flung low, rolling", {3.0f, 1.0f, -1.0f}, {0.0f, 0.0f, 8.0f}},
    };
    AddField(8, 8);
    for (const Throw& t : throws)
    {
        SCOPED_TRACE(t.name);
        SceneObject& o = Scene().CreateObject("loose");
        o.GetTransform().SetPosition({3.0f, 1.0f, 4.0f});
        auto& volume = o.AddComponent<BoxCollider>();
        volume.SetSize({0.9f, 0.54f, 0.9f});
        volume.SetCenter({0.0f, -0.3f, 0.0f});
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.SetMass(2.0f);
        body.SetVelocity(t.velocity);
        body.SetAngularVelocity(t.spin);
        m_Harness.StepSeconds(4.0f);
        EXPECT_TRUE(body.IsSleeping());
        const Bounds b = volume.GetBounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << "resting on the tiles' top";
        const Quaternion r = o.GetTransform().GetRotation();
        float upright = 0.0f;
        for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
        {
            upright = std::fmax(upright, std::fabs(Vector3::Dot(r * axis, Vector3::Up())));
        }
        EXPECT_GT(upright, 0.999f) << "a face down";
        m_Harness.GetWorld().Destroy(o);
        m_Harness.StepSeconds(0.02f);
    }
}

// A box set down on the field sleeps within a second; asleep, it wakes when the tile under it
// breaks, and drops through the hole instead of hanging over it.
TEST_F(PhysicsBody, ASleepingBoxFallsThroughTheHoleLeftByItsTile)
{
    AddField(8, 8);
    SceneObject& o = Scene().CreateObject("resting");
    o.GetTransform().SetPosition({1.5f, 0.2f, 1.5f});
    o.AddComponent<BoxCollider>().SetSize({0.6f, 0.4f, 0.6f});
    Rigidbody& resting = o.AddComponent<Rigidbody>();
    m_Harness.StepSeconds(1.0f);
    ASSERT_TRUE(resting.IsSleeping());
    Tile(1, 1, 8).SetTrigger(true);
    m_Harness.StepSeconds(1.0f);
    EXPECT_LT(resting.GetTransform().GetPosition().y, -1.0f);
}

// Kinematic bodies that no simulated body could meet stay out of Bullet's world, yet sweeps
// meet them where they were moved (as of the last step, as in the world) and, once a dynamic
// body on a layer they meet appears, they are back and push it.
TEST_F(PhysicsBody, AKinematicBodyNothingCouldMeetIsOutOfTheWorldYetSweptAndBackToPush)
{
    constexpr int kPusherLayer = 3;
    constexpr int kLooseLayer = 4;
    Physics().SetLayerCollision(kPusherLayer, kLooseLayer, false);
    AddField(8, 8);
    SceneObject& pusher = AddKinematicSphere("pusher", {2.0f, 0.5f, 2.0f}, 0.5f, false, kPusherLayer);
    SceneObject& loose = Scene().CreateObject("loose");
    loose.SetLayer(kLooseLayer);
    loose.GetTransform().SetPosition({4.0f, 0.25f, 2.0f});
    loose.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Rigidbody& box = loose.AddComponent<Rigidbody>();
    m_Harness.StepSeconds(0.5f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 2) << "the chunk and the box: the pusher is parked";

    pusher.GetTransform().SetPosition({3.0f, 0.5f, 2.0f});
    m_Harness.StepSeconds(0.02f);
    SweepHit hit;
    ASSERT_TRUE(Physics().CapsuleCast({0.5f, 0.5f, 2.0f}, {0.5f, 0.5f, 2.0f}, 0.2f, {1, 0, 0}, 5.0f, hit,
                                      LayerBit(kPusherLayer)));
    EXPECT_NEAR(hit.distance, 1.8f, 1e-3f) << "met at its new place";
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "pusher");

    // The layers meet again: the pusher rejoins the world and shoves the box along +x.
    Physics().SetLayerCollision(kPusherLayer, kLooseLayer, true);
    m_Harness.StepSeconds(0.02f);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), 3);
    for (int i = 0; i < 10; ++i)
    {
        pusher.GetTransform().SetPosition({3.0f + 0.05f * static_cast<float>(i + 1), 0.5f, 2.0f});
        m_Harness.StepSeconds(0.02f);
    }
    EXPECT_GT(box.GetTransform().GetPosition().x, 4.1f);
}

} // namespace

namespace
{

// A body that has fallen far below the ground leaves Bullet's world and falls on its own: the
// fall is the one a step of the world makes (semi-implicit Euler, nothing to meet), its trigger
// contacts go on below the ground, and a body sent up again rejoins the world.
class PhysicsFreeFall : public PhysicsBody
{
};

TEST_F(PhysicsFreeFall, ABodyBelowTheGroundFallsOnItsOwnAsTheWorldWouldMoveIt)
{
    AddField(3, 3);
    Tile(1, 1, 3).SetTrigger(true); // a hole for the ball to drop through untouched
    SceneObject& pit = Scene().CreateObject("pit");
    pit.GetTransform().SetPosition({1.5f, -30.0f, 1.5f});
    auto& pitVolume = pit.AddComponent<BoxCollider>();
    pitVolume.SetSize({4.0f, 2.0f, 4.0f});
    pitVolume.SetTrigger(true);
    Rigidbody& ball = AddBall({1.5f, 0.5f, 1.5f});
    ball.GetSceneObject().AddComponent<physics_test::TriggerRecorder>();
    m_Harness.StepSeconds(0.02f);
    const int withBall = Physics().GetSimulationObjectCount();

    // The world's own integrator from rest, one step taken already: v += g dt, then y += v dt.
    constexpr float dt = 0.02f;
    double v = -9.81 * dt;
    double y = 0.5 + v * dt;
    for (int step = 1; step < 150; ++step)
    {
        m_Harness.StepSeconds(dt);
        v += -9.81 * dt;
        y += v * dt;
    }
    EXPECT_EQ(Physics().GetSimulationObjectCount(), withBall - 1) << "the ball left the simulated world";
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, y, 2e-3);
    EXPECT_NEAR(ball.GetVelocity().y, v, 1e-3);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().x, 1.5f);
    const auto& seen = ball.GetSceneObject().GetComponent<physics_test::TriggerRecorder>()->log;
    EXPECT_NE(std::find(seen.begin(), seen.end(), "enter:pit"), seen.end()) << "triggers still meet it";

    ball.SetVelocity({0.0f, 40.0f, 0.0f});
    m_Harness.StepSeconds(dt);
    EXPECT_EQ(Physics().GetSimulationObjectCount(), withBall) << "moving up, it is back in the world";
}

} // namespace

namespace
{

// A solid falling below every trigger its layer meets is not looked at for contacts: one that
// comes down to its depth later, placed there or moved there, must still meet it.
TEST_F(PhysicsFreeFall, ATriggerThatComesDownToAFallingBodyStillMeetsIt)
{
    enum class Arrives
    {
        Placed,
        Moved,
    };
    float ox = 0.0f; // each case on a field of its own
    for (const Arrives arrives : {Arrives::Placed, Arrives::Moved})
    {
        SCOPED_TRACE(arrives == Arrives::Placed ? "placed" : "moved");
        ox += 10.0f;
        for (int z = 0; z < 3; ++z)
        {
            for (int x = 0; x < 3; ++x)
            {
                AddTile(static_cast<int>(ox) + x, z).SetTrigger(x == 1 && z == 1);
            }
        }
        SceneObject& net = Scene().CreateObject("net");
        net.GetTransform().SetPosition({ox + 20.0f, 0.5f, 20.0f}); // far off, above the ground
        if (arrives == Arrives::Moved)
        {
            auto& volume = net.AddComponent<BoxCollider>();
            volume.SetSize({4.0f, 4.0f, 4.0f});
            volume.SetTrigger(true);
        }
        Rigidbody& ball = AddBall({ox + 1.5f, 0.5f, 1.5f});
        ball.GetSceneObject().AddComponent<physics_test::TriggerRecorder>();
        m_Harness.StepSeconds(2.0f); // about 20 m down, far below the hole's trigger
        const float depth = ball.GetTransform().GetPosition().y;
        ASSERT_LT(depth, -15.0f);
        // Where the ball will be a few steps on, so that it falls into the net.
        net.GetTransform().SetPosition({ox + 1.5f, depth - 1.5f, 1.5f});
        if (arrives == Arrives::Placed)
        {
            auto& volume = net.AddComponent<BoxCollider>();
            volume.SetSize({4.0f, 4.0f, 4.0f});
            volume.SetTrigger(true);
        }
        m_Harness.StepSeconds(0.1f);
        const auto& seen = ball.GetSceneObject().GetComponent<physics_test::TriggerRecorder>()->log;
        EXPECT_NE(std::find(seen.begin(), seen.end(), "enter:net"), seen.end());
    }
}

} // namespace
