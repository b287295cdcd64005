// One frame of a world with 10,000 components that each override Update, beside a plain loop
// of virtual Update calls over the very same objects: the loop is the floor the frame loop's
// bookkeeping is measured against. Also counts heap allocations per steady-state frame.
#include "AllocationCounter.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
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

// One world shared by both benchmarks, so that both walk the same objects in the same memory.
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

void BM_FrameOf10kUpdates(benchmark::State& state)
{
    Field& f = Field::Get();
    const std::uint64_t before = alloc_counter::Count();
    for (auto _ : state)
    {
        f.world->Tick(Field::kDelta);
    }
    const std::uint64_t allocations = alloc_counter::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(kComponents),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(static_cast<Spinner*>(f.components.front())->m_Angle);
}
BENCHMARK(BM_FrameOf10kUpdates)->Unit(benchmark::kMicrosecond);

void BM_VirtualLoopOf10kUpdates(benchmark::State& state)
{
    Field& f = Field::Get();
    for (auto _ : state)
    {
        for (engine::Component* c : f.components)
        {
            c->Update();
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(kComponents),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(static_cast<Spinner*>(f.components.front())->m_Angle);
}
BENCHMARK(BM_VirtualLoopOf10kUpdates)->Unit(benchmark::kMicrosecond);

// Prints the frame / loop ratio after the usual table: of the medians when repetitions ran,
// else of the fastest runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
            {
                continue;
            }
            const double t = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                m_Median[run.run_name.str()] = t;
            }
            else if (run.run_type == Run::RT_Iteration)
            {
                auto [it, inserted] = m_Best.try_emplace(run.run_name.str(), t);
                if (!inserted && t < it->second)
                {
                    it->second = t;
                }
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto& times = m_Median.size() == 2 ? m_Median : m_Best;
        const auto frame = times.find("BM_FrameOf10kUpdates");
        const auto loop = times.find("BM_VirtualLoopOf10kUpdates");
        if (frame != times.end() && loop != times.end() && loop->second > 0.0)
        {
            const double ratio = frame->second / loop->second;
            std::printf("frame / virtual loop: %.2f (target <= 2.00) %s\n", ratio,
                        ratio <= 2.0 ? "ok" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_Best;
    std::map<std::string, double> m_Median;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
