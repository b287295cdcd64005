// 1,000 concurrent tweens against a plain loop doing the same work by hand: both move the same
// 1,000 objects by linear interpolation and write their transforms, so the difference is the
// tween machinery (slot walk, target liveness, easing). The ratio benchmark runs both in one
// process, alternating, and reports tween time / plain time; the claim is at most 3.
#include "AllocationCounter.h"

#include "engine/core/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace
{

constexpr int kCount = 1000;
constexpr float kLongSeconds = 1.0e6f; // long enough that nothing finishes while measuring

struct Scenario
{
    engine::testing::Harness h;
    std::vector<engine::Transform*> transforms;
    std::vector<engine::Vector3> from;
    std::vector<engine::Vector3> to;
    float elapsed = 0.0f;

    Scenario()
    {
        for (int i = 0; i < kCount; ++i)
        {
            engine::SceneObject& o = h.GetScene().CreateObject("item");
            const auto f = static_cast<float>(i);
            o.GetTransform().SetLocalPosition({f, 0, 0});
            transforms.push_back(&o.GetTransform());
            from.push_back({f, 0, 0});
            to.push_back({f, 10, f});
        }
    }

    void StartTweens()
    {
        auto& tweens = engine::TweenSystem::Of(h.GetWorld());
        for (int i = 0; i < kCount; ++i)
        {
            tweens.MoveLocal(transforms[static_cast<std::size_t>(i)]->GetSceneObject(),
                             to[static_cast<std::size_t>(i)], kLongSeconds);
        }
        h.Step(); // sets the frame's delta time the tween pass reads
    }

    void TweenPass() { engine::TweenSystem::Of(h.GetWorld()).OnPostUpdate(); }

    void PlainPass()
    {
        const float dt = h.GetWorld().Time().DeltaTime();
        elapsed += dt;
        const float t = elapsed / kLongSeconds;
        for (std::size_t i = 0; i < transforms.size(); ++i)
        {
            transforms[i]->SetLocalPosition(engine::Vector3::Lerp(from[i], to[i], t));
        }
    }
};

void BM_Tween1000Moves(benchmark::State& state)
{
    Scenario s;
    s.StartTweens();
    const std::uint64_t before = alloc_counter::Count();
    for (auto _ : state)
    {
        s.TweenPass();
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(alloc_counter::Count() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Tween1000Moves)->Unit(benchmark::kMicrosecond);

void BM_PlainLerp1000Moves(benchmark::State& state)
{
    Scenario s;
    s.h.Step();
    for (auto _ : state)
    {
        s.PlainPass();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainLerp1000Moves)->Unit(benchmark::kMicrosecond);

void BM_TweenVsPlainRatio(benchmark::State& state)
{
    Scenario tweened;
    tweened.StartTweens();
    Scenario plain;
    plain.h.Step();
    using Clock = std::chrono::steady_clock;
    Clock::duration tweenTime{};
    Clock::duration plainTime{};
    for (auto _ : state)
    {
        const auto a = Clock::now();
        tweened.TweenPass();
        const auto b = Clock::now();
        plain.PlainPass();
        const auto c = Clock::now();
        tweenTime += b - a;
        plainTime += c - b;
    }
    state.counters["tween_over_plain"] =
        std::chrono::duration<double>(tweenTime).count() / std::chrono::duration<double>(plainTime).count();
}
BENCHMARK(BM_TweenVsPlainRatio)->Unit(benchmark::kMicrosecond);

// Tweens starting and finishing all the time (a stack filling, bricks flying): 100 short moves
// started every frame, each done in 0.1 s. Steady state must not allocate.
void BM_TweenChurn(benchmark::State& state)
{
    Scenario s;
    auto& tweens = engine::TweenSystem::Of(s.h.GetWorld());
    std::size_t next = 0;
    auto frame = [&]
    {
        for (int k = 0; k < 100; ++k)
        {
            engine::Transform* t = s.transforms[next++ % s.transforms.size()];
            tweens.MoveLocal(t->GetSceneObject(), t->GetLocalPosition() + engine::Vector3{0, 1, 0}, 0.1f);
        }
        s.h.Step();
    };
    for (int i = 0; i < 120; ++i)
    {
        frame();
    }
    const std::uint64_t before = alloc_counter::Count();
    for (auto _ : state)
    {
        frame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc_counter::Count() - before) / static_cast<double>(state.iterations());
    state.counters["running"] = static_cast<double>(tweens.GetActiveCount());
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
