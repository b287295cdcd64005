// Object pool throughput in a running world: copies are spawned and handed back at 10,000 per
// second of game time, each returned one second after it was spawned (a delayed return), so
// about 10,000 copies are out at any time. Reports heap allocations per frame once the pool has
// filled; the claim is zero.
#include "AllocationCounter.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kPerSecond = 10000.0;

// What a pooled item typically carries: a behaviour that reacts to being handed out.
class Item : public engine::Component
{
public:
    void OnEnable() override { ++enables; }
    int enables = 0;
};

// Spawns at the target rate from inside the frame loop, like a spawner component.
class Emitter : public engine::Component
{
public:
    explicit Emitter(const engine::Prefab& prefab) : m_Prefab(prefab) {}
    void Update() override
    {
        engine::ObjectPool& pool = engine::ObjectPool::Of(GetWorld());
        m_Owed += kPerSecond * Time().DeltaTime();
        while (m_Owed >= 1.0)
        {
            m_Owed -= 1.0;
            engine::SceneObject& copy = pool.Spawn(m_Prefab, {1, 0, 2}, engine::Quaternion::Identity());
            pool.Despawn(copy, 1.0f);
            ++spawned;
        }
    }
    std::int64_t spawned = 0;

private:
    const engine::Prefab& m_Prefab;
    double m_Owed = 0.0;
};

void BM_PoolSpawnReturn10kPerGameSecond(benchmark::State& state)
{
    engine::testing::Harness h;
    h.SetFrameDelta(kFrame);
    engine::TweenSystem::Of(h.GetWorld()); // returns also clear tweens, as in the game
    const engine::Prefab prefab("Brick",
                                [](engine::SceneObject& root)
                                {
                                    root.AddComponent<Item>();
                                    root.GetScene()
                                        .CreateObject("model", &root.GetTransform())
                                        .GetTransform()
                                        .SetLocalPosition({0, 0.5f, 0});
                                });
    auto& emitter = h.GetScene().CreateObject("emitter").AddComponent<Emitter>(prefab);
    h.Step(4 * 60); // fill the pool and let every vector reach its working size

    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    const std::int64_t spawnedBefore = emitter.spawned;
    for (auto _ : state)
    {
        const std::uint64_t before = alloc_counter::Count();
        h.Step(60); // one second of game time
        allocations += alloc_counter::Count() - before;
        frames += 60;
    }
    const double seconds = static_cast<double>(frames) * kFrame;
    state.counters["spawned_per_game_s"] = static_cast<double>(emitter.spawned - spawnedBefore) / seconds;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["copies"] =
        static_cast<double>(engine::ObjectPool::Of(h.GetWorld()).GetFreeCount(prefab) +
                            engine::ObjectPool::Of(h.GetWorld()).GetPendingReturnCount());
    state.SetItemsProcessed(emitter.spawned - spawnedBefore);
}
BENCHMARK(BM_PoolSpawnReturn10kPerGameSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
