// Battle scenes built by the level builder and run on the real frame loop.
//
// BM_BattlegroundFrame/<side>: a side × side field with the same churn every second whatever
// its size — 60 tile damages, 15 destructions and 15 rebuilds by the other side (each moving a
// tile between the ledgers). Tiles at rest must cost nothing per frame, so the 100 × 100 frame
// is to cost at most twice the 10 × 10 one; BM_BattlegroundFrameRatio steps both in the same
// run, frame for frame, and reports the ratio.
//
// BM_MatchFrameAllocations: level 0 with both characters running, collecting bricks and bombs,
// bombing each other's tiles and rebuilding them, after a warm-up of 30 script cycles that fills
// the pool; reports heap allocations per frame over 10 more cycles (the claim is zero).
#include "AllocationCounter.h"
#include "BenchLevels.h"

#include "engine/input/InputSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/Ground.h"
#include "game/battle/IBuildMaterial.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelData.h"
#include "game/save/SaveManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using bench::SquareLevel;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// A headless world holding one battle scene: a level file, or a level made in code.
class Battle
{
public:
    explicit Battle(const std::string& levelName)
    {
        LevelBuilder::Register(World(), levelName, 0);
        Load(levelName);
    }
    Battle(const LevelData& level, const std::string& path)
    {
        World().Scenes().RegisterBuilder(path, [level, path](engine::Scene& scene)
                                         { return LevelBuilder::Build(scene, level, path, 0); });
        Load(path);
    }

    engine::testing::Harness& Harness() { return m_Harness; }
    engine::World& World() { return m_Harness.GetWorld(); }
    std::vector<Ground*>& Tiles() { return m_Tiles; }

private:
    void Load(const std::string& path)
    {
        m_Harness.SetFrameDelta(kFrame);
        engine::World& world = World();
        world.Scenes().CreateScene("Boot").CreateObject("Save").AddComponent<GameFlow::SaveManager>();
        engine::AsyncOperation op = world.Scenes().LoadSceneAsync(path);
        m_Harness.StepUntil([&] { return op.IsDone(); }, 10);
        if (op.Failed())
        {
            throw std::runtime_error(op.Error());
        }
        world.Scenes().SetActiveScene(world.Scenes().GetSceneByPath(path)->GetHandle());
        m_Harness.Step(2);
        BattlegroundManager::Instance(world)->GetSceneObject().GetComponentsInChildren<Ground>(m_Tiles);
    }

    engine::testing::Harness m_Harness;
    std::vector<Ground*> m_Tiles;
};

struct Thrower : IBuildMaterial
{
    engine::SceneObject* owner = nullptr;
    engine::SceneObject* GetMaterialOwner() const override { return owner; }
};

// The same tile churn per frame on any field: a damage every frame, a destruction and a
// rebuild every fourth frame (the rebuild by the side that does not own the tile).
class Churn
{
public:
    explicit Churn(Battle& battle) : m_Battle(battle) {}

    void Frame()
    {
        Standing(Next())->TakeDamage(1);
        if (m_Frame % 4 == 0)
        {
            Ground* tile = Standing(Next());
            tile->TakeDamage(tile->Health());
        }
        if (m_Frame % 4 == 2)
        {
            BattlegroundManager& manager = *BattlegroundManager::Instance(m_Battle.World());
            if (engine::SceneObject* empty = manager.GetEmptyGround())
            {
                Ground* tile = empty->GetComponent<Ground>();
                Thrower brick;
                brick.owner =
                    tile->CurrentOwner() == manager.Player() ? manager.Opponent() : manager.Player();
                for (int i = 0; i < 3; ++i)
                {
                    tile->BuildGround(brick);
                }
            }
        }
        ++m_Frame;
        m_Battle.Harness().Step();
    }

private:
    std::size_t Next()
    {
        m_Seed = m_Seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>(m_Seed >> 33) % m_Battle.Tiles().size();
    }
    Ground* Standing(std::size_t index)
    {
        std::vector<Ground*>& tiles = m_Battle.Tiles();
        while (!tiles[index]->IsWalkable())
        {
            index = (index + 1) % tiles.size();
        }
        return tiles[index];
    }

    Battle& m_Battle;
    std::uint64_t m_Seed = 42;
    std::int64_t m_Frame = 0;
};

void BM_BattlegroundFrame(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Battle battle(SquareLevel(side), "bench/field");
    Churn churn(battle);
    for (int i = 0; i < 240; ++i)
    {
        churn.Frame();
    }
    for (auto _ : state)
    {
        churn.Frame();
    }
    state.counters["tiles"] = static_cast<double>(battle.Tiles().size());
}
BENCHMARK(BM_BattlegroundFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BattlegroundFrameRatio(benchmark::State& state)
{
    Battle small(SquareLevel(10), "bench/small");
    Battle large(SquareLevel(100), "bench/large");
    Churn smallChurn(small);
    Churn largeChurn(large);
    for (int i = 0; i < 240; ++i)
    {
        smallChurn.Frame();
        largeChurn.Frame();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration smallTime{};
    Clock::duration largeTime{};
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        smallChurn.Frame();
        const auto t1 = Clock::now();
        largeChurn.Frame();
        const auto t2 = Clock::now();
        smallTime += t1 - t0;
        largeTime += t2 - t1;
        ++frames;
    }
    const auto us = [&](Clock::duration d)
    { return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(frames); };
    state.counters["us_10x10"] = us(smallTime);
    state.counters["us_100x100"] = us(largeTime);
    state.counters["ratio"] = us(largeTime) / us(smallTime);
}
BENCHMARK(BM_BattlegroundFrameRatio)->Unit(benchmark::kMicrosecond);

// Drives both characters through an 8 s cycle, each going where a player would: fetch bombs,
// drop three from a standing tile of its front rows onto the other half, fetch bricks, rebuild
// what is in reach, run about on its platform. The two sides take turns on the field, so nobody
// stands on a tile while bombs go off under it (a fall would end the match). The player runs on
// the axes and taps; the opponent walks on its navigation agent and drops through its controller.
class Script
{
public:
    explicit Script(Battle& battle) : m_Battle(battle) {}

    static constexpr int kCycleFrames = 8 * 60;

    void Frame()
    {
        engine::World& world = m_Battle.World();
        Character& player = *PlayerController::Instance(world)->GetCharacter();
        AIController& ai = *AIController::Instance(world);
        Character& opponent = *ai.GetCharacter();
        engine::InputSystem& input = engine::InputSystem::Of(world);
        const int t = static_cast<int>(m_Frame % kCycleFrames);
        const float lane = static_cast<float>((m_Frame / kCycleFrames) % 8) - 3.5f;
        switch (t)
        {
        case 0:
            Move(player, {2.2f, 0.0f, -8.4f}); // bombs
            break;
        case 60:
            Move(player, StandingSpot(lane, -0.5f, -1.0f));
            player.GetTransform().SetRotation(engine::Quaternion::Identity());
            break;
        case 100:
        case 110:
        case 120:
        case 270:
        case 280:
        case 290:
            if (t < 200)
            {
                input.PointerDown(1, {270.0f, 300.0f});
            }
            else
            {
                ai.DropBomb();
            }
            break;
        case 101:
        case 111:
        case 121:
            input.PointerUp(1, {270.0f, 300.0f});
            break;
        case 140:
            Move(player, {-2.2f, 0.0f, -8.4f}); // bricks
            break;
        case 150:
            Move(opponent, {-2.2f, 0.0f, 8.4f}, &ai); // bombs
            break;
        case 250:
            Move(opponent, StandingSpot(-lane, 0.5f, 1.0f), &ai);
            opponent.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
            break;
        case 300:
            Move(opponent, {2.2f, 0.0f, 8.4f}, &ai); // bricks
            break;
        case 330:
            Move(player, StandingSpot(-lane, -0.5f, -1.0f));
            break;
        case 375:
            Move(player, {0.0f, 0.0f, -7.0f});
            input.SetGamepadStick({0.0f, -1.0f}); // a run to the back of the platform
            break;
        case 400:
            input.SetGamepadStick({0.0f, 0.0f});
            break;
        case 420:
            Move(opponent, StandingSpot(lane, 0.5f, 1.0f), &ai);
            break;
        case 470:
            Move(opponent, {0.0f, 0.0f, 7.0f}, &ai);
            ai.GetAgent()->SetDestination({0.5f, 0.0f, 9.3f}); // a walk to the back of its platform
            break;
        default:
            break;
        }
        ++m_Frame;
        m_Battle.Harness().Step();
    }

private:
    // The centre of the first standing tile from row `z` backwards (by `step`) in column `x`,
    // else a spot on the side's platform.
    Vector3 StandingSpot(float x, float z, float step)
    {
        for (int row = 0; row < 6; ++row)
        {
            const float rowZ = z + step * static_cast<float>(row);
            for (Ground* tile : m_Battle.Tiles())
            {
                const Vector3 at = tile->GetTransform().GetPosition();
                if (std::abs(at.x - x) < 0.1f && std::abs(at.z - rowZ) < 0.1f && tile->IsWalkable())
                {
                    return at;
                }
            }
        }
        return {x, 0.0f, z + step * 7.0f};
    }

    static void Move(Character& character, Vector3 to, AIController* ai = nullptr)
    {
        if (ai)
        {
            ai->GetAgent()->ResetPath();
        }
        character.GetTransform().SetPosition(to);
    }

    Battle& m_Battle;
    std::int64_t m_Frame = 0;
};

void BM_MatchFrameAllocations(benchmark::State& state)
{
    Battle battle("levels/level_0");
    Script script(battle);
    // The warm-up fills the pool and lets every list reach its working size (the physics
    // index's cell lists grow the first few times items fly over new cells).
    for (int i = 0; i < 30 * Script::kCycleFrames; ++i)
    {
        script.Frame();
    }
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    const BattlegroundManager& manager = *BattlegroundManager::Instance(battle.World());
    std::int64_t destroyed = 0;
    std::int64_t rebuilt = 0;
    for (auto _ : state)
    {
        const std::uint64_t before = alloc_counter::Count();
        for (int i = 0; i < Script::kCycleFrames; ++i)
        {
            const int empty = manager.GetEmptyGroundsCount();
            script.Frame();
            const int change = manager.GetEmptyGroundsCount() - empty;
            (change > 0 ? destroyed : rebuilt) += change > 0 ? change : -change;
        }
        allocations += alloc_counter::Count() - before;
        frames += Script::kCycleFrames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["destroyed"] = static_cast<double>(destroyed);
    state.counters["rebuilt"] = static_cast<double>(rebuilt);
    // Both still in the match: nobody fell through a hole on the way.
    state.counters["standing"] =
        (PlayerController::Instance(battle.World())->GetSceneObject().IsActiveSelf() ? 1.0 : 0.0) +
        (AIController::Instance(battle.World())->IsEnabled() ? 1.0 : 0.0);
}
BENCHMARK(BM_MatchFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
