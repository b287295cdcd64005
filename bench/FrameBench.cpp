// One frame of a world with 10,000 components that each override Update, beside a plain loop
// of virtual Update calls over the very same objects, the two timed in turns: the loop is the
// floor the frame loop's bookkeeping is measured against (target frame / loop <= 2). Also
// counts heap allocations per steady-state frame.
#include "AllocationCounter.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include "PairTimer.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

constexpr int kComponents = 10000;

class Spinner : public engine::Component
{
public:
    void Update() override { m_Angle += m_Speed; }
    float m_Angle = 0.0f;
    float m_Speed = 0.5f;
};

// One world that both timed workloads walk: the same objects in the same memory.
struct Field
{
    Field()
    {
        engine::WorldSettings settings;
        settings.echoLog = false;
        world = std::make_unique<engine::World>(settings);
        engine::Scene& scene = world->Scenes().CreateScene("Bench");
        for (int i = 0; i < kComponents; ++i)
        {
            components.push_back(&scene.CreateObject("spinner").AddComponent<Spinner>());
        }
        for (int i = 0; i < 3; ++i)
        {
            world->Tick(kDelta); // Starts run; phase lists settle
        }
    }
    static Field& Get()
    {
        static Field field;
        return field;
    }
    static constexpr float kDelta = 1.0f / 60.0f;
    std::unique_ptr<engine::World> world;
    std::vector<engine::Component*> components;
};

// The frame and the plain loop take turns inside one benchmark loop, so that machine noise lands
// on both alike; the ratio of their means is the figure.
void BM_FrameVsVirtualLoop(benchmark::State& state)
{
    Field& f = Field::Get();
    PairTimer timer;
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        const std::uint64_t before = alloc_counter::Count();
        timer.TimeFirst([&] { f.world->Tick(Field::kDelta); });
        allocations += alloc_counter::Count() - before;
        timer.TimeSecond(
            [&]
            {
                for (engine::Component* c : f.components)
                {
                    c->Update();
                }
                benchmark::ClobberMemory();
            });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frame_us"] = timer.FirstNs() / 1e3;
    state.counters["loop_us"] = timer.SecondNs() / 1e3;
    state.counters["ns_per_component"] = timer.FirstNs() / kComponents;
    state.counters["ratio"] = timer.Ratio();
    benchmark::DoNotOptimize(static_cast<Spinner*>(f.components.front())->m_Angle);
}
BENCHMARK(BM_FrameVsVirtualLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
