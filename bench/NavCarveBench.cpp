// Frames of a 50×50 match (a tile collider per cell, the navigation surface, a running player
// and an opponent walking between far corners) while tiles on the opponent's path are carved
// and later restored, as bombs and bricks do. Reports the worst frame among those holding a
// carve or restore, the re-plans it causes and the frame that takes up the mended corridor,
// against the median of the other frames; and the same from the least time each frame took
// over several identical runs, without the noise.
// Carves and restores come only while the opponent runs no search for a new destination of its
// own: those frames are the search budget's, whatever the ground does.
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
constexpr std::size_t kMaxCarves = 1024; // carves and restores of the longest run (20000 frames: 800)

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
        // Asked every frame, held or not, as a bot's states ask: the carve's frames must carry
        // what every frame of a match does.
        const bool arrived = !agent->IsPathPending() && agent->GetRemainingDistance() < 0.2f;
        if (!hold && arrived)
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
        // The ground is brought in here, as the frame's end would, so that its cost is timed apart.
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

// What a frame of the carve match holds: nothing of a carve's; the carve or restore itself; a
// frame of the re-plan it caused; the frame after that re-plan, taking up the mended corridor.
enum class FrameKind : char
{
    Ordinary,
    Change,
    Replan,
    TakeUp,
};

bool IsWall(int x, int z)
{
    return (x == 12 || x == 25 || x == 38) && z != (x == 25 ? 2 : kSide - 3) && z > 3 && z < kSide - 4;
}

// A 50×50 match with the opponent patrolling and a tile ahead of it carved every 50 frames and
// restored 25 frames later. Deterministic: the same budget gives the same frames, carves and
// re-plans on every run, which lets a benchmark run it several times and compare frame by frame.
class CarveMatch
{
public:
    explicit CarveMatch(int budget) : m_Scene(m_Harness.GetScene()), m_Mesh(engine::NavMesh::Of(m_Scene))
    {
        m_Harness.SetFrameDelta(0.02f);
        if (!m_Mesh.Build(engine::NavGridBuilder({0, 0, 0}, kSide, kSide, 1.0f)).IsOk())
        {
            return;
        }
        m_Mesh.SetSearchBudget(budget);
        m_Carver = &m_Scene.CreateObject("carver").AddComponent<Carver>();
        // Room for every carve's timings made now: a list growing inside a carve's frame timed
        // its own allocation (the carves numbered one past a power of two read high).
        m_Carver->physicsUs.reserve(kMaxCarves);
        m_Carver->navUs.reserve(kMaxCarves);
        for (int z = 0; z < kSide; ++z)
        {
            for (int x = 0; x < kSide; ++x)
            {
                engine::SceneObject& o = m_Scene.CreateObject("tile");
                o.GetTransform().SetPosition(
                    {static_cast<float>(x) + 0.5f, -0.25f, static_cast<float>(z) + 0.5f});
                auto& box = o.AddComponent<engine::BoxCollider>();
                box.SetSize({1.0f, 0.5f, 1.0f});
                m_Carver->tiles.push_back(&box);
                if (IsWall(x, z))
                {
                    box.SetTrigger(true);
                    m_Mesh.SetCellWalkable(x, z, false);
                }
            }
        }
        engine::SceneObject& player = m_Scene.CreateObject("player");
        player.GetTransform().SetPosition({20.5f, 0.0f, 20.5f});
        player.AddComponent<Runner>().SetSpeed(5.0f);
        m_Opponent = &m_Scene.CreateObject("opponent");
        m_Opponent->GetTransform().SetPosition({2.5f, 0.0f, 2.5f});
        m_Opponent->AddComponent<engine::AgentCharacterController>().SetSpeed(5.0f);
        m_Patrol = &m_Opponent->AddComponent<Patrol>();
        m_Agent = m_Opponent->GetComponent<engine::NavAgent>();
        m_Harness.Step(100);
    }

    /// False when the surface could not be built.
    bool IsReady() const { return m_Agent != nullptr; }
    /// The carver, with the cost of each carve's physics and navigation part.
    const Carver& GetCarver() const { return *m_Carver; }

    /// Runs one frame; `us` (out) is its wall time (µs) and `physicsUs` (out) the time of the
    /// physics part of a carve or restore in it (0 for none). Returns what the frame held.
    FrameKind Frame(double& us, double& physicsUs)
    {
        const std::size_t carves = m_Carver->physicsUs.size();
        ++m_Frame;
        if (m_Frame % 50 == 0 && m_CarvedColumn < 0 && !m_Agent->IsPathPending())
        {
            // A tile two cells ahead on the opponent's path, while no search of its own runs
            // (the frames of a search for a new destination are not a carve's).
            const std::vector<engine::Vector3>& corners = m_Agent->GetCorners();
            if (corners.size() >= 2)
            {
                const engine::Vector3 from = m_Opponent->GetTransform().GetPosition();
                const engine::Vector3 ahead = from + (corners[1] - from).Normalized() * 2.0f;
                int c = 0;
                int r = 0;
                if (m_Mesh.FindCell(ahead, c, r) && m_Mesh.IsCellWalkable(c, r) && !IsWall(c, r))
                {
                    m_Carver->column = m_CarvedColumn = c;
                    m_Carver->row = m_CarvedRow = r;
                    m_Carver->walkable = false;
                    m_Carver->pending = true;
                }
            }
        }
        else if (m_Frame % 50 == 25 && m_CarvedColumn >= 0 && !m_Agent->IsPathPending())
        {
            m_Carver->column = m_CarvedColumn;
            m_Carver->row = m_CarvedRow;
            m_Carver->walkable = true;
            m_Carver->pending = true;
            m_CarvedColumn = -1;
        }
        if (m_Carver->pending)
        {
            m_Patrol->hold = true;
            m_AffectedLeft = 2; // the carve frame and the next, where its re-plan starts
        }
        const auto t0 = std::chrono::steady_clock::now();
        m_Harness.Step();
        const auto t1 = std::chrono::steady_clock::now();
        us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        physicsUs = m_Carver->physicsUs.size() > carves ? m_Carver->physicsUs.back() : 0.0;
        const bool tookUp = m_TakeUp;
        m_TakeUp = false;
        if (m_AffectedLeft > 0 || (m_Patrol->hold && m_Agent->IsPathPending()))
        {
            m_AffectedLeft = std::max(0, m_AffectedLeft - 1);
            // The frame after the re-plan ends takes up the new corridor (straightened for the
            // step and again for the moved opponent): still the change's, held and counted.
            m_TakeUp = m_AffectedLeft == 0 && !m_Agent->IsPathPending();
            return m_Carver->physicsUs.size() > carves ? FrameKind::Change : FrameKind::Replan;
        }
        m_Patrol->hold = false;
        return tookUp ? FrameKind::TakeUp : FrameKind::Ordinary;
    }

private:
    engine::testing::Harness m_Harness;
    engine::Scene& m_Scene;
    engine::NavMesh& m_Mesh;
    Carver* m_Carver = nullptr;
    engine::SceneObject* m_Opponent = nullptr;
    Patrol* m_Patrol = nullptr;
    engine::NavAgent* m_Agent = nullptr;
    int m_Frame = 0;
    int m_AffectedLeft = 0;
    bool m_TakeUp = false;
    int m_CarvedColumn = -1;
    int m_CarvedRow = -1;
};

double Mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (const double x : v)
    {
        sum += x;
    }
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

double At(const std::vector<double>& sorted, double fraction)
{
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(static_cast<double>(sorted.size()) * fraction))];
}

// Sorts both lists and reports the worst carve frame against the median ordinary frame, with
// the same statistic of the ordinary frames as the noise floor; false (the benchmark skipped)
// when either list is empty.
bool ReportFrames(benchmark::State& state, std::vector<double>& normal, std::vector<double>& affected)
{
    if (normal.empty() || affected.empty())
    {
        state.SkipWithError("no carve happened");
        return false;
    }
    std::sort(normal.begin(), normal.end());
    std::sort(affected.begin(), affected.end());
    const double median = normal[normal.size() / 2];
    state.counters["median_frame_us"] = median;
    state.counters["worst_carve_frame_us"] = affected.back();
    state.counters["worst_ratio"] = affected.back() / median;
    state.counters["normal_worst_ratio"] = normal.back() / median;
    state.counters["carve_frames"] = static_cast<double>(affected.size());
    return true;
}

void BM_CarveFrameVsMedianFrame(benchmark::State& state)
{
    CarveMatch match(static_cast<int>(state.range(0)));
    if (!match.IsReady())
    {
        state.SkipWithError("navigation surface build failed");
        return;
    }
    std::vector<double> normal;
    std::vector<double> affected;
    for (auto _ : state)
    {
        double us = 0.0;
        double physicsUs = 0.0;
        (match.Frame(us, physicsUs) != FrameKind::Ordinary ? affected : normal).push_back(us);
    }
    if (!ReportFrames(state, normal, affected))
    {
        return;
    }
    const double median = normal[normal.size() / 2];
    state.counters["p99_carve_frame_us"] = At(affected, 0.99);
    state.counters["normal_p99_ratio"] = At(normal, 0.99) / median;
    state.counters["carve_median_ratio"] = affected[affected.size() / 2] / median;
    state.counters["p99_ratio"] = At(affected, 0.99) / median;
    state.counters["carve_physics_us"] = Mean(match.GetCarver().physicsUs);
    state.counters["carve_nav_us"] = Mean(match.GetCarver().navUs);
}
BENCHMARK(BM_CarveFrameVsMedianFrame)
    ->ArgName("budget")
    ->Arg(1024)
    ->Arg(256)
    ->Arg(64)
    ->Arg(32)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

// What the carves add to their frames: each carve frame's least time less the median of the
// ordinary frames around it (the same moment of the match without a carve: the two characters
// meeting makes every frame then dearer, whatever the ground does), as a share of the median
// frame, plus one so that it reads as the ratio a carve frame would have at a quiet moment.
double WorstExcessOverNeighbours(const std::vector<double>& least, const std::vector<char>& kind,
                                 double median)
{
    constexpr int kAround = 12; // frames each side
    const int frames = static_cast<int>(least.size());
    std::vector<double> around;
    double worst = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        if (!kind[static_cast<std::size_t>(i)])
        {
            continue;
        }
        around.clear();
        for (int j = std::max(0, i - kAround); j < std::min(frames, i + kAround + 1); ++j)
        {
            if (!kind[static_cast<std::size_t>(j)])
            {
                around.push_back(least[static_cast<std::size_t>(j)]);
            }
        }
        if (around.empty())
        {
            continue;
        }
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2),
                         around.end());
        worst = std::max(worst, least[static_cast<std::size_t>(i)] - around[around.size() / 2]);
    }
    return 1.0 + worst / median;
}

// The same bound without the machine's noise: a frame's own cost is the least it took over
// several identical runs (a run is deterministic, so frame i does the same work each time,
// while a preemption or a cache-cold moment hits one run's frame, not all of them). The worst
// carve frame of that least-time profile is held against its median ordinary frame; beside it,
// the same with the physics part of each carve (the tile's collider and the ground's re-merge,
// timed on its own) taken out, which is what the navigation side adds.
void BM_CarveFrameLeastOfRuns(benchmark::State& state)
{
    constexpr int kRuns = 7;
    constexpr int kFrames = 5000;
    std::vector<double> least(kFrames, 1e300);
    std::vector<double> leastPhysics(kFrames, 1e300);
    std::vector<char> kind(kFrames, 0);
    for (auto _ : state)
    {
        for (int run = 0; run < kRuns; ++run)
        {
            CarveMatch match(static_cast<int>(state.range(0)));
            if (!match.IsReady())
            {
                state.SkipWithError("navigation surface build failed");
                return;
            }
            for (int i = 0; i < kFrames; ++i)
            {
                double us = 0.0;
                double physicsUs = 0.0;
                const char affected = static_cast<char>(match.Frame(us, physicsUs));
                if (run > 0 && affected != kind[static_cast<std::size_t>(i)])
                {
                    state.SkipWithError("two runs of the match differ: the least-time profile means nothing");
                    return;
                }
                kind[static_cast<std::size_t>(i)] = affected;
                least[static_cast<std::size_t>(i)] = std::min(least[static_cast<std::size_t>(i)], us);
                leastPhysics[static_cast<std::size_t>(i)] =
                    std::min(leastPhysics[static_cast<std::size_t>(i)], physicsUs);
            }
        }
    }
    std::vector<double> normal;
    std::vector<double> affected;
    double worstNavSide = 0.0;
    double worstOfKind[4] = {};
    for (int i = 0; i < kFrames; ++i)
    {
        const auto f = static_cast<std::size_t>(i);
        (kind[f] ? affected : normal).push_back(least[f]);
        if (kind[f])
        {
            worstNavSide = std::max(worstNavSide, least[f] - leastPhysics[f]);
        }
        double& worst = worstOfKind[static_cast<std::size_t>(kind[f])];
        worst = std::max(worst, least[f]);
    }
    if (ReportFrames(state, normal, affected))
    {
        // Where the worst frame lies: the carve's own frames, the re-plan's, or the taking up.
        const double median = normal[normal.size() / 2];
        const auto ratio = [&](FrameKind k) { return worstOfKind[static_cast<std::size_t>(k)] / median; };
        state.counters["worst_change_ratio"] = ratio(FrameKind::Change);
        state.counters["worst_replan_ratio"] = ratio(FrameKind::Replan);
        state.counters["worst_takeup_ratio"] = ratio(FrameKind::TakeUp);
        state.counters["worst_ratio_without_carve_physics"] = worstNavSide / normal[normal.size() / 2];
        state.counters["worst_excess_ratio"] =
            WorstExcessOverNeighbours(least, kind, normal[normal.size() / 2]);
    }
}
BENCHMARK(BM_CarveFrameLeastOfRuns)
    ->ArgName("budget")
    ->Arg(1024)
    ->Arg(256)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
