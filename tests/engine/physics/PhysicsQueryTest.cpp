#include "PhysicsFixture.h"

#include "engine/physics/ScreenRay.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace
{

struct OverlapCase
{
    const char* name;
    Vector3 center;
    float radius;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
};

class PhysicsOverlap : public PhysicsFixture
{
protected:
    void SetUp() override
    {
        AddField(4, 4);
        Tile(1, 1, 4).SetTrigger(true); // a destroyed tile
        SceneObject& pickup = Scene().CreateObject("pickup");
        pickup.SetLayer(3);
        pickup.GetTransform().SetPosition({2.5f, 0.5f, 2.5f});
        pickup.AddComponent<SphereCollider>().SetRadius(0.25f);
    }
};

TEST_F(PhysicsOverlap, ReturnsExactlyTheCollidersTheSphereTouchesInCreationOrder)
{
    const LayerMask ground = LayerBit(kGroundLayer);
    const std::vector<OverlapCase> cases = {
        {"one tile from above", {0.5f, 0.05f, 0.5f}, 0.1f, kAllLayers, QueryTriggers::Collide, {"tile 0,0"}},
        {"corner reaches four tiles",
         {2.0f, 0.5f, 2.0f},
         0.5f,
         ground,
         QueryTriggers::Collide,
         {"tile 1,1", "tile 2,1", "tile 1,2", "tile 2,2"}},
        {"just short of the corner", {2.0f, 0.5f, 2.0f}, 0.49f, ground, QueryTriggers::Collide, {}},
        {"triggers skipped",
         {2.0f, 0.5f, 2.0f},
         0.5f,
         ground,
         QueryTriggers::Ignore,
         {"tile 2,1", "tile 1,2", "tile 2,2"}},
        {"blast over the trigger tile",
         {1.5f, 0.0f, 1.5f},
         0.6f,
         ground,
         QueryTriggers::Collide,
         {"tile 1,0", "tile 0,1", "tile 1,1", "tile 2,1", "tile 1,2"}},
        {"layer mask picks the pickup",
         {2.5f, 0.0f, 2.5f},
         1.0f,
         LayerBit(3),
         QueryTriggers::Collide,
         {"pickup"}},
        {"all layers, pickup last",
         {2.5f, 0.4f, 2.5f},
         0.45f,
         kAllLayers,
         QueryTriggers::Collide,
         {"tile 2,2", "pickup"}},
        {"nothing far away", {50.0f, 0.0f, 50.0f}, 3.0f, kAllLayers, QueryTriggers::Collide, {}},
    };
    std::vector<Collider*> found;
    for (const OverlapCase& c : cases)
    {
        Physics().OverlapSphere(c.center, c.radius, found, c.mask, c.triggers);
        EXPECT_EQ(Names(found), c.expected) << c.name;
    }
}

TEST_F(PhysicsOverlap, FollowsMovedAndDisabledColliders)
{
    std::vector<Collider*> found;
    SceneObject& pickup = *Tile(0, 0, 4).GetScene().GetObjects().back();
    pickup.GetTransform().SetPosition({10.0f, 0.0f, 10.0f});
    Physics().OverlapSphere({10.0f, 0.0f, 10.0f}, 0.5f, found);
    EXPECT_EQ(Names(found), std::vector<std::string>{"pickup"});

    Tile(0, 0, 4).SetEnabled(false);
    Physics().OverlapSphere({0.5f, 0.0f, 0.5f}, 0.1f, found);
    EXPECT_TRUE(found.empty());
    Tile(0, 0, 4).SetEnabled(true);
    Physics().OverlapSphere({0.5f, 0.0f, 0.5f}, 0.1f, found);
    EXPECT_EQ(Names(found), std::vector<std::string>{"tile 0,0"});
}

TEST_F(PhysicsOverlap, RaycastHitsTheNearestSurface)
{
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(Ray({0.5f, 5.0f, 0.5f}, {0, -1, 0}), 100.0f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tile 0,0");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);

    // A slanted ray from the side meets the pickup sphere before the ground.
    ASSERT_TRUE(Physics().Raycast(Ray({-5.0f, 0.5f, 2.5f}, {1, 0, 0}), 100.0f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "pickup");
    EXPECT_NEAR(hit.point.x, 2.25f, 1e-4f);

    EXPECT_FALSE(Physics().Raycast(Ray({0.5f, 5.0f, 0.5f}, {0, -1, 0}), 4.0f, hit)) << "beyond max distance";
    EXPECT_FALSE(Physics().Raycast(Ray({0.5f, 5.0f, 0.5f}, {0, -1, 0}), 100.0f, hit, LayerBit(3)));
    EXPECT_FALSE(Physics().Raycast(Ray({0.5f, -0.1f, 0.5f}, {1, 0, 0}), 0.2f, hit))
        << "starts inside the tile";
}

TEST_F(PhysicsOverlap, RaycastAllListsEveryHitNearestFirst)
{
    std::vector<RaycastHit> hits;
    // Along row z = 1 just below the top face: through tiles 0..3 of that row, the trigger one included.
    Physics().RaycastAll(Ray({-1.0f, -0.05f, 1.5f}, {1, 0, 0}), 100.0f, hits, LayerBit(kGroundLayer));
    ASSERT_EQ(hits.size(), 4u);
    for (std::size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ(hits[i].collider->GetSceneObject().GetName(), "tile " + std::to_string(i) + ",1");
        EXPECT_NEAR(hits[i].distance, 1.0f + static_cast<float>(i), 1e-4f);
    }
    Physics().RaycastAll(Ray({-1.0f, -0.05f, 1.5f}, {1, 0, 0}), 100.0f, hits, LayerBit(kGroundLayer),
                         QueryTriggers::Ignore);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(PhysicsOverlap, CapsuleCastStopsOnTheGroundAndNamesTheTile)
{
    SweepHit hit;
    // Capsule of radius 0.3 whose bottom is 1 unit above tile 3,3.
    ASSERT_TRUE(Physics().CapsuleCast({3.5f, 1.3f, 3.5f}, {3.5f, 2.0f, 3.5f}, 0.3f, {0, -1, 0}, 5.0f, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 0.02f);
    EXPECT_GT(hit.normal.y, 0.99f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tile 3,3");
    // Over the trigger tile the sweep falls through the hole.
    EXPECT_FALSE(Physics().CapsuleCast({1.5f, 1.3f, 1.5f}, {1.5f, 2.0f, 1.5f}, 0.3f, {0, -1, 0}, 5.0f, hit));
}

// A box standing on the ground counts as part of it only while no body is on its object: one
// that gets a body is the caster's own (skipped) or swept as a body, and one that loses its body
// is ground again, met by every sweep.
TEST_F(PhysicsOverlap, CapsuleCastFollowsABoxGainingAndLosingItsBody)
{
    SceneObject& crate = Scene().CreateObject("crate");
    crate.GetTransform().SetPosition({3.5f, 0.5f, 3.5f});
    crate.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    // From the west along +x, the capsule's front 1.5 units from the crate's west face.
    const auto sweep = [&](const Rigidbody* ignore, SweepHit& hit)
    {
        return Physics().CapsuleCast({1.7f, 0.5f, 3.5f}, {1.7f, 0.9f, 3.5f}, 0.3f, {1, 0, 0}, 5.0f, hit,
                                     kAllLayers, ignore);
    };
    SweepHit hit;
    ASSERT_TRUE(sweep(nullptr, hit)) << "ground box";
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "crate");

    auto& body = crate.AddComponent<Rigidbody>();
    body.SetBodyType(BodyType::Kinematic);
    EXPECT_FALSE(sweep(&body, hit)) << "the caster's own body";
    ASSERT_TRUE(sweep(nullptr, hit)) << "someone else's body";
    EXPECT_NEAR(hit.distance, 1.0f, 2e-3f);

    body.SetEnabled(false);
    ASSERT_TRUE(sweep(&body, hit)) << "ground again";
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "crate");
}

// Sweeps in a row look at nearly the same place, and may share what they found there: a change
// there between two sweeps, or a sweep somewhere else, must still be met.
TEST_F(PhysicsOverlap, CapsuleCastsInARowSeeWhatChangedBetweenThem)
{
    const auto down = [&](float x, SweepHit& hit)
    { return Physics().CapsuleCast({x, 1.3f, 3.5f}, {x, 2.0f, 3.5f}, 0.3f, {0, -1, 0}, 5.0f, hit); };
    SweepHit hit;
    ASSERT_TRUE(down(3.5f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tile 3,3");

    // A crate put down right under the capsule.
    SceneObject& crate = Scene().CreateObject("crate");
    crate.GetTransform().SetPosition({3.5f, 0.25f, 3.5f});
    crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(down(3.5f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "crate");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);

    // The crate gone and the tile under it a hole: the sweep falls through.
    crate.SetActive(false);
    Tile(3, 3, 4).SetTrigger(true);
    EXPECT_FALSE(down(3.5f, hit));

    // A tile farther along the row, beyond what the last sweeps looked at.
    ASSERT_TRUE(down(0.5f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tile 0,3");
}

// A box's axes are worked out without the general rotation of a vector, and must come out as
// that rotation would make them, to the bit: queries and bodies built from them must not
// depend on which way they were computed.
TEST_F(PhysicsOverlap, ABoxsAxesAreItsRotationsOfTheUnitAxes)
{
    const Quaternion turns[] = {
        Quaternion::AngleAxis(37.0f, Vector3{1.0f, 2.0f, 3.0f}.Normalized()),
        Quaternion::AngleAxis(-123.5f, Vector3{-0.3f, 0.9f, 0.1f}.Normalized()),
        Quaternion::AngleAxis(179.0f, Vector3{0.0f, 0.0f, 1.0f}),
        Quaternion::AngleAxis(1.5f, Vector3{0.7f, -0.7f, 0.0f}.Normalized()),
        Quaternion{0.1f, -0.7f, 0.3f, 0.64f}.Normalized(),
    };
    SceneObject& o = Scene().CreateObject("turned");
    auto& box = o.AddComponent<BoxCollider>();
    for (const Quaternion& q : turns)
    {
        o.GetTransform().SetRotation(q);
        const Quaternion r = o.GetTransform().GetRotation();
        const WorldShape shape = box.ComputeWorldShape();
        ASSERT_FALSE(shape.axisAligned);
        const Vector3 expected[3] = {r * Vector3::Right(), r * Vector3::Up(), r * Vector3::Forward()};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(shape.axis[i].x, expected[i].x) << "axis " << i;
            EXPECT_EQ(shape.axis[i].y, expected[i].y) << "axis " << i;
            EXPECT_EQ(shape.axis[i].z, expected[i].z) << "axis " << i;
        }
    }
}

TEST(PhysicsScreenRay, CentreOfTheScreenLooksAtTheTarget)
{
    const Matrix4 view = Matrix4::LookAt({0, 10, -10}, {0, 0, 0}, Vector3::Up());
    const Matrix4 proj = Matrix4::Perspective(60.0f, 16.0f / 9.0f, 0.1f, 100.0f);
    const Ray ray = ScreenPointToRay({960.0f, 540.0f}, 1920.0f, 1080.0f, view, proj);
    const Vector3 expected = (Vector3{0, 0, 0} - Vector3{0, 10, -10}).Normalized();
    EXPECT_NEAR(ray.direction.x, expected.x, 1e-4f);
    EXPECT_NEAR(ray.direction.y, expected.y, 1e-4f);
    EXPECT_NEAR(ray.direction.z, expected.z, 1e-4f);
    EXPECT_NEAR((ray.origin - Vector3{0, 10, -10}).Length(), 0.1f, 0.05f);
}

} // namespace

namespace
{

TEST_F(PhysicsOverlap, FindsCollidersFarBeyondTheField)
{
    // Far enough that the query grid would have to grow past its limit: such colliders are kept
    // aside and still answer queries.
    SceneObject& far = Scene().CreateObject("far");
    far.GetTransform().SetPosition({5000.0f, 0.0f, -7000.0f});
    far.AddComponent<SphereCollider>().SetRadius(1.0f);
    std::vector<Collider*> found;
    Physics().OverlapSphere({5000.5f, 0.0f, -7000.0f}, 0.1f, found);
    EXPECT_EQ(Names(found), std::vector<std::string>{"far"});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(Ray({5000.0f, 10.0f, -7000.0f}, {0, -1, 0}), 20.0f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "far");
    Physics().OverlapSphere({0.5f, 0.0f, 0.5f}, 0.1f, found);
    EXPECT_EQ(Names(found), std::vector<std::string>{"tile 0,0"}) << "the field still answers";
}

} // namespace
