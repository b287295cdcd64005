// A bomb blast query (OverlapSphere, radius 2.5, triggers included) over fields of 10×10 to
// 200×200 tile colliders, beside Bullet's btCollisionWorld::contactTest with the same sphere
// on a world holding one Bullet object per tile. Before timing, every spot's answer is checked
// against a brute-force list of the tiles whose box intersects the sphere.
#include "PairTimer.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <memory>
#include <vector>

namespace
{

// The engine query, Bullet's probe sphere and the brute-force check share this radius, which is
// what makes their answers comparable.
constexpr float kRadius = 2.5f;
constexpr int kSpots = 64;

// A square of unit tiles with their tops at y = 0. Tiles are stored row by row, so the one in
// column x and row z has index z * side + x: column 3 of row 2 on a 10-wide field is index 23.
struct Field
{
    explicit Field(int side) : side(side)
    {
        engine::Scene& scene = harness.GetScene();
        for (int z = 0; z < side; ++z)
        {
            for (int x = 0; x < side; ++x)
            {
                engine::SceneObject& o = scene.CreateObject("tile");
                o.GetTransform().SetPosition(
                    {static_cast<float>(x) + 0.5f, -0.25f, static_cast<float>(z) + 0.5f});
                auto& box = o.AddComponent<engine::BoxCollider>();
                box.SetSize({1.0f, 0.5f, 1.0f});
                // 7x + 3z leaves the same remainder by ten as 7(x - z), so triggers sit where x
                // and z differ by a multiple of ten, such as (1, 1) or (12, 2): diagonal lines
                // holding a tenth of the tiles.
                box.SetTrigger((x * 7 + z * 3) % 10 == 0); // some destroyed tiles
                tiles.push_back(&box);
            }
        }
        // The seed is the side length, which ties the spots to the field size. Centres may fall at
        // the border, where part of the sphere hangs outside the field.
        engine::Random random(static_cast<std::uint64_t>(side));
        for (int i = 0; i < kSpots; ++i)
        {
            spots.push_back({random.Range(0.0f, static_cast<float>(side)), random.Range(-0.3f, 0.3f),
                             random.Range(0.0f, static_cast<float>(side))});
        }
        harness.Step();
    }
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(harness.GetScene()); }

    int side;
    engine::testing::Harness harness;
    std::vector<engine::BoxCollider*> tiles;
    std::vector<engine::Vector3> spots;
};

// The same tiles as Bullet collision objects, queried with contactTest.
struct BulletField
{
    explicit BulletField(const Field& f)
        : dispatcher(&config), world(&dispatcher, &broadphase, &config), tile(btVector3(0.5f, 0.25f, 0.5f)),
          sphere(kRadius)
    {
        for (std::size_t i = 0; i < f.tiles.size(); ++i)
        {
            const engine::Vector3 p = f.tiles[i]->GetTransform().GetPosition();
            auto o = std::make_unique<btCollisionObject>();
            // All objects share one shape. Bullet takes half extents, so its (0.5, 0.25, 0.5)
            // equals the collider size (1, 0.5, 1).
            o->setCollisionShape(&tile);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            o->setUserIndex(static_cast<int>(i));
            world.addCollisionObject(o.get());
            // Moving the pointer leaves the object where it is, so the raw pointer held by the
            // world stays valid while the vector grows.
            objects.push_back(std::move(o));
        }
        probe.setCollisionShape(&sphere);
        world.updateAabbs();
    }
    ~BulletField()
    {
        // The world's destructor still visits its objects, and the objects member is destroyed
        // before world, so they have to be taken out here.
        for (auto& o : objects)
        {
            world.removeCollisionObject(o.get());
        }
    }
    // contactTest also reports shapes within the contact threshold: keep the touching ones.
    struct Collect : btCollisionWorld::ContactResultCallback
    {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override
        {
            if (cp.getDistance() <= 0.0f)
            {
                // Bullet may pass the probe on either side of the pair; the tile is the other one.
                const btCollisionObject* other =
                    a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
                // A tile can be added once per contact point, so hits may hold duplicates.
                hits->push_back(other->getUserIndex());
            }
            return 0;
        }
        const btCollisionObject* probe = nullptr;
        std::vector<int>* hits = nullptr;
    };
    void Query(engine::Vector3 c, std::vector<int>& hits)
    {
        hits.clear();
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        Collect cb;
        cb.probe = &probe;
        cb.hits = &hits;
        world.contactTest(&probe, cb);
    }

    // Declaration order matters: world is built from pointers to config, dispatcher and
    // broadphase, so it must come after them and be destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape tile;
    btSphereShape sphere;
    btCollisionObject probe;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Per axis, the gap from the centre to the box is zero when the centre lies within the box's
// range. For centre (0.6, 0.2, 0.5) and the tile at column 3, row 0, the gaps are 2.4, 0.2 and 0:
// 5.8 against 6.25, a hit. One column further gives 3.4 and a miss.
bool Touches(const engine::Bounds& b, engine::Vector3 c, float r)
{
    const float dx = std::max({b.min.x - c.x, 0.0f, c.x - b.max.x});
    const float dy = std::max({b.min.y - c.y, 0.0f, c.y - b.max.y});
    const float dz = std::max({b.min.z - c.z, 0.0f, c.z - b.max.z});
    return dx * dx + dy * dy + dz * dz <= r * r;
}

// Checks that the engine returns exactly the intersecting tiles; counts Bullet's disagreements.
bool Verify(Field& f, BulletField& b, int& bulletMismatches)
{
    std::vector<engine::Collider*> found;
    std::vector<int> hits;
    bulletMismatches = 0;
    for (const engine::Vector3& c : f.spots)
    {
        f.Physics().OverlapSphere(c, kRadius, found);
        std::vector<engine::Collider*> expected;
        for (engine::BoxCollider* t : f.tiles)
        {
            if (Touches(t->GetBounds(), c, kRadius))
            {
                expected.push_back(t);
            }
        }
        // Vectors compare element by element, so the engine must also return the tiles in creation
        // order, triggers included.
        if (found != expected)
        {
            return false;
        }
        b.Query(c, hits);
        // std::unique drops adjacent repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and then 3,
        // 7.
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        // Adds at most one per spot, when the number of tiles differs; a difference here doesn't
        // fail the check.
        bulletMismatches += hits.size() != expected.size() ? 1 : 0;
    }
    return true;
}

void BM_BlastOverlapVsContactTest(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)));
    BulletField bullet(field);
    int mismatches = 0;
    if (!Verify(field, bullet, mismatches))
    {
        state.SkipWithError("OverlapSphere disagrees with the exact tile list");
        return;
    }
    std::vector<engine::Collider*> found;
    // A sphere 5 wide reaches at most 7 tiles along an axis, counting edges it just touches, so 49
    // distinct tiles fit without growing the buffer.
    found.reserve(64);
    std::vector<int> hits;
    hits.reserve(64);
    PairTimer timer;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const engine::Vector3 c = field.spots[i++ % field.spots.size()];
        // The PhysicsWorld lookup is part of the timed work. Both sides get the same spot within
        // an iteration.
        timer.TimeFirst([&] { field.Physics().OverlapSphere(c, kRadius, found); });
        timer.TimeSecond([&] { bullet.Query(c, hits); });
        benchmark::DoNotOptimize(found.data());
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["overlap_ns"] = timer.FirstNs();
    state.counters["contactTest_ns"] = timer.SecondNs();
    state.counters["ratio"] = timer.Ratio();
    state.counters["bullet_count_mismatches"] = mismatches;
}
BENCHMARK(BM_BlastOverlapVsContactTest)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->MinTime(1.0);

// Flatness: the same query on the smallest and the largest field, interleaved.
void BM_BlastFlatness200vs10(benchmark::State& state)
{
    Field small(10);
    Field large(200);
    std::vector<engine::Collider*> found;
    found.reserve(64);
    PairTimer timer;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::size_t k = i++ % kSpots;
        // The same offsets inside each field's middle, so both queries see equal tile counts.
        const engine::Vector3 offset = small.spots[k] - engine::Vector3{5.0f, 0.0f, 5.0f};
        // Both centres are whole tiles, so the sphere keeps its position relative to the tile
        // grid: a small-field spot at (7.2, 0.1, 4) becomes (102.2, 0.1, 99) here.
        timer.TimeFirst(
            [&] {
                large.Physics().OverlapSphere(engine::Vector3{100, 0, 100} + offset, kRadius, found);
            });
        timer.TimeSecond(
            [&] {
                small.Physics().OverlapSphere(engine::Vector3{5, 0, 5} + offset, kRadius, found);
            });
        benchmark::DoNotOptimize(found.data());
    }
    // Large over small: a ratio near 1 means 40,000 tiles cost the query about as much as 100.
    state.counters["large_ns"] = timer.FirstNs();
    state.counters["small_ns"] = timer.SecondNs();
    state.counters["ratio"] = timer.Ratio();
}
BENCHMARK(BM_BlastFlatness200vs10)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
