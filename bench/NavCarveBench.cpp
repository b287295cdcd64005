// Frames of a 50×50 match (a tile collider per cell, the navigation surface, a running player
// and an opponent walking between far corners) while tiles on the opponent's path are carved
// and later restored, as bombs and bricks do. Reports the worst frame among those holding a
// carve or restore and the re-plans it causes, against the median of the other frames.
#include "engine/motion/AgentCharacterController.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{

constexpr int kSide = 50;

class Runner : public engine::KinematicCharacterController
{
protected:
    void HandleInput() override
    {
        const float t = Time().Time();
        SetMoveDirection({std::cos(t * 0.5f), 0.0f, std::sin(t * 0.5f)});
    }
};

// Walks the opponent between two far corners.
class Patrol : public engine::Component
{
public:
    void Update() override
    {
        engine::NavAgent* agent = GetComponent<engine::NavAgent>();
        if (!hold && !agent->IsPathPending() && agent->GetRemainingDistance() < 0.2f)
        {
            m_Far = !m_Far;
            agent->SetDestination(m_Far ? engine::Vector3{47.5f, 0, 47.5f} : engine::Vector3{2.5f, 0, 2.5f});
        }
    }

    bool hold = false; // keeps new destinations out of the frames being measured

private:
    bool m_Far = false;
};

// Carves or restores a tile inside the frame, as a bomb's or brick's task would.
class Carver : public engine::Component
{
public:
    void Update() override
    {
        if (!pending)
        {
            return;
        }
        pending = false;
        // The ground is re-merged here rather than at the next step, so that its cost shows.
        const auto t0 = std::chrono::steady_clock::now();
        tiles[static_cast<std::size_t>(row * kSide + column)]->SetTrigger(!walkable);
        engine::PhysicsWorld::Of(GetScene()).SyncTransforms();
        const auto t1 = std::chrono::steady_clock::now();
        engine::NavMesh::Of(GetScene()).SetCellWalkable(column, row, walkable);
        const auto t2 = std::chrono::steady_clock::now();
        physicsUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        navUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    std::vector<double> physicsUs;
    std::vector<double> navUs;
    std::vector<engine::BoxCollider*> tiles;
    int column = 0;
    int row = 0;
    bool walkable = false;
    bool pending = false;
};

bool IsWall(int x, int z)
{
    return (x == 12 || x == 25 || x == 38) && z != (x == 25 ? 2 : kSide - 3) && z > 3 && z < kSide - 4;
}

void BM_CarveFrameVsMedianFrame(benchmark::State& state)
{
    engine::testing::Harness harness;
    harness.SetFrameDelta(0.02f);
    engine::Scene& scene = harness.GetScene();
    engine::NavMesh& mesh = engine::NavMesh::Of(scene);
    if (!mesh.Build(engine::NavGridBuilder({0, 0, 0}, kSide, kSide, 1.0f)).IsOk())
    {
        state.SkipWithError("navigation surface build failed");
        return;
    }
    mesh.SetSearchBudget(static_cast<int>(state.range(0)));
    Carver& carver = scene.CreateObject("carver").AddComponent<Carver>();
    for (int z = 0; z < kSide; ++z)
    {
        for (int x = 0; x < kSide; ++x)
        {
            engine::SceneObject& o = scene.CreateObject("tile");
            o.GetTransform().SetPosition(
                {static_cast<float>(x) + 0.5f, -0.25f, static_cast<float>(z) + 0.5f});
            auto& box = o.AddComponent<engine::BoxCollider>();
            box.SetSize({1.0f, 0.5f, 1.0f});
            carver.tiles.push_back(&box);
            if (IsWall(x, z))
            {
                box.SetTrigger(true);
                mesh.SetCellWalkable(x, z, false);
            }
        }
    }
    engine::SceneObject& player = scene.CreateObject("player");
    player.GetTransform().SetPosition({20.5f, 0.0f, 20.5f});
    player.AddComponent<Runner>().SetSpeed(5.0f);
    engine::SceneObject& ai = scene.CreateObject("opponent");
    ai.GetTransform().SetPosition({2.5f, 0.0f, 2.5f});
    ai.AddComponent<engine::AgentCharacterController>().SetSpeed(5.0f);
    Patrol& patrol = ai.AddComponent<Patrol>();
    engine::NavAgent& agent = *ai.GetComponent<engine::NavAgent>();
    harness.Step(100);

    std::vector<double> normal;
    std::vector<double> affected;
    double worst = 0.0;
    int frame = 0;
    int affectedLeft = 0;
    int carvedColumn = -1;
    int carvedRow = -1;
    for (auto _ : state)
    {
        ++frame;
        if (frame % 50 == 0 && carvedColumn < 0)
        {
            // A tile two cells ahead on the opponent's path.
            const std::vector<engine::Vector3>& corners = agent.GetCorners();
            if (corners.size() >= 2)
            {
                const engine::Vector3 from = ai.GetTransform().GetPosition();
                const engine::Vector3 ahead = from + (corners[1] - from).Normalized() * 2.0f;
                int c = 0;
                int r = 0;
                if (mesh.FindCell(ahead, c, r) && mesh.IsCellWalkable(c, r) && !IsWall(c, r))
                {
                    carver.column = carvedColumn = c;
                    carver.row = carvedRow = r;
                    carver.walkable = false;
                    carver.pending = true;
                }
            }
        }
        else if (frame % 50 == 25 && carvedColumn >= 0)
        {
            carver.column = carvedColumn;
            carver.row = carvedRow;
            carver.walkable = true;
            carver.pending = true;
            carvedColumn = -1;
        }
        const bool carving = carver.pending;
        if (carving)
        {
            patrol.hold = true;
            affectedLeft = 2; // the carve frame and the next, whose fixed step re-merges the ground
        }
        const auto t0 = std::chrono::steady_clock::now();
        harness.Step();
        const auto t1 = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        if (affectedLeft > 0 || (patrol.hold && agent.IsPathPending()))
        {
            // A frame holding the carve, the re-merge, or a re-plan it caused.
            affected.push_back(us);
            worst = std::max(worst, us);
            affectedLeft = std::max(0, affectedLeft - 1);
            if (affectedLeft == 0 && !agent.IsPathPending())
            {
                patrol.hold = false;
            }
        }
        else
        {
            patrol.hold = false;
            normal.push_back(us);
        }
    }
    if (normal.empty() || affected.empty())
    {
        state.SkipWithError("no carve happened");
        return;
    }
    std::sort(normal.begin(), normal.end());
    std::sort(affected.begin(), affected.end());
    const double median = normal[normal.size() / 2];
    const double p99 = affected[std::min(affected.size() - 1, affected.size() * 99 / 100)];
    state.counters["median_frame_us"] = median;
    state.counters["worst_carve_frame_us"] = worst;
    state.counters["p99_carve_frame_us"] = p99;
    state.counters["worst_ratio"] = worst / median;
    // The noise floor: the same statistics of the ordinary frames.
    const double normalP99 = normal[std::min(normal.size() - 1, normal.size() * 99 / 100)];
    state.counters["normal_p99_ratio"] = normalP99 / median;
    state.counters["normal_worst_ratio"] = normal.back() / median;
    state.counters["carve_median_ratio"] = affected[affected.size() / 2] / median;
    state.counters["p99_ratio"] = p99 / median;
    state.counters["carve_frames"] = static_cast<double>(affected.size());
    auto mean = [](const std::vector<double>& v)
    {
        double sum = 0.0;
        for (const double x : v)
        {
            sum += x;
        }
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    state.counters["carve_physics_us"] = mean(carver.physicsUs);
    state.counters["carve_nav_us"] = mean(carver.navUs);
}
BENCHMARK(BM_CarveFrameVsMedianFrame)
    ->ArgName("budget")
    ->Arg(1024)
    ->Arg(256)
    ->Arg(64)
    ->Arg(32)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
