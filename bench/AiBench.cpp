// The opponent playing level 0 against a player who never moves, on the real frame loop.
//
// BM_OpponentFrame/1: a frame with the opponent deciding and walking (bombing, running off,
// fetching and rebuilding); /0: the same scene with the opponent's controller off, the cost of
// everything else. Both after 90 s of play, so the pool, the path buffers and the physics lists
// have reached their working size. allocs_per_frame counts heap allocations per measured frame
// (the claim is zero with the opponent live).
#include "AllocationCounter.h"

#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/level/LevelBuilder.h"
#include "game/save/SaveManager.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace
{

void BM_OpponentFrame(benchmark::State& state)
{
    const bool live = state.range(0) != 0;
    engine::testing::Harness harness;
    engine::World& world = harness.GetWorld();
    world.Scenes().CreateScene("Boot").CreateObject("Save").AddComponent<GameFlow::SaveManager>();
    LevelBuilder::Register(world, "levels/level_0", 0);
    engine::AsyncOperation op = world.Scenes().LoadSceneAsync("levels/level_0");
    harness.StepUntil([&] { return op.IsDone(); }, 10);
    if (op.Failed())
    {
        throw std::runtime_error(op.Error());
    }
    world.Scenes().SetActiveScene(world.Scenes().GetSceneByPath("levels/level_0")->GetHandle());
    AIController& opponent = *AIController::Instance(world);
    opponent.SetEnabled(live);
    harness.StepSeconds(90.0f);

    const std::uint64_t before = alloc_counter::Count();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        harness.Step();
        ++frames;
    }
    const std::uint64_t allocations = alloc_counter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["empty_tiles"] = BattlegroundManager::Instance(world)->GetEmptyGroundsCount();
}
BENCHMARK(BM_OpponentFrame)->Arg(0)->Arg(1)->Iterations(1800)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
