// A path query through NavAgent (SetDestination, then the remaining distance, which string-
// pulls the path) across a 50×50 field, beside bare Detour doing the same work on an identical
// mesh with the polygon references already known: a ray from start to goal, which is the path
// where the ground between is open, else findPath; then findStraightPath. Two fields: open
// ground (both sides take the ray), and ground cut by three walls of holes with one gap each
// (the ray stops at a wall and both search). The two sides run in turns in one loop.
#include "BenchLevels.h"
#include "PairTimer.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/testing/Harness.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <cfloat>
#include <chrono>
#include <malloc.h>
#include <vector>

namespace
{

constexpr int kSide = 50;

bool IsWall(int x, int z, bool walls)
{
    // Walls at x = 12, 25, 38 with a gap at alternating ends.
    return walls && (x == 12 || x == 25 || x == 38) && z != (x == 25 ? 2 : kSide - 3);
}

// The reference mesh, built straight with Detour: one quad per cell, Recast's corner order.
struct BareMesh
{
    explicit BareMesh(bool walls)
    {
        std::vector<unsigned short> verts;
        for (int z = 0; z <= kSide; ++z)
        {
            for (int x = 0; x <= kSide; ++x)
            {
                verts.insert(verts.end(),
                             {static_cast<unsigned short>(x * 4), 0, static_cast<unsigned short>(z * 4)});
            }
        }
        auto v = [](int x, int z) { return static_cast<unsigned short>(z * (kSide + 1) + x); };
        auto poly = [](int x, int z)
        {
            return x < 0 || z < 0 || x >= kSide || z >= kSide ? static_cast<unsigned short>(0xffff)
                                                              : static_cast<unsigned short>(z * kSide + x);
        };
        std::vector<unsigned short> polys;
        for (int z = 0; z < kSide; ++z)
        {
            for (int x = 0; x < kSide; ++x)
            {
                polys.insert(polys.end(), {v(x, z), v(x, z + 1), v(x + 1, z + 1), v(x + 1, z), poly(x - 1, z),
                                           poly(x, z + 1), poly(x + 1, z), poly(x, z - 1)});
            }
        }
        std::vector<unsigned short> flags(kSide * kSide, 1);
        std::vector<unsigned char> areas(kSide * kSide, 0);
        dtNavMeshCreateParams p{};
        p.verts = verts.data();
        p.vertCount = static_cast<int>(verts.size() / 3);
        p.polys = polys.data();
        p.polyFlags = flags.data();
        p.polyAreas = areas.data();
        p.polyCount = kSide * kSide;
        p.nvp = 4;
        p.bmax[0] = kSide;
        p.bmax[1] = 1;
        p.bmax[2] = kSide;
        p.walkableHeight = 2;
        p.walkableClimb = 0.5f;
        p.cs = 0.25f;
        p.ch = 0.1f;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        dtCreateNavMeshData(&p, &data, &size);
        nav = dtAllocNavMesh();
        nav->init(data, size, DT_TILE_FREE_DATA);
        query = dtAllocNavMeshQuery();
        query->init(nav, kSide * kSide + 16);
        base = nav->getPolyRefBase(nav->getTileAt(0, 0, 0));
        filter.setIncludeFlags(1);
        filter.setExcludeFlags(2);
        for (int z = 0; z < kSide; ++z)
        {
            for (int x = 0; x < kSide; ++x)
            {
                if (IsWall(x, z, walls))
                {
                    nav->setPolyFlags(Ref(x, z), 2);
                }
            }
        }
        path.resize(kSide * kSide);
    }
    ~BareMesh()
    {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
    dtPolyRef Ref(int x, int z) const { return base | static_cast<dtPolyRef>(z * kSide + x); }
    int Path(const float* s, dtPolyRef sRef, const float* g, dtPolyRef gRef)
    {
        int n = 0;
        float t = 0.0f;
        float normal[3];
        const dtStatus ray =
            query->raycast(sRef, s, g, &filter, &t, normal, path.data(), &n, static_cast<int>(path.size()));
        if (!dtStatusSucceed(ray) || t != FLT_MAX || n == 0 || path[static_cast<std::size_t>(n - 1)] != gRef)
        {
            query->findPath(sRef, gRef, s, g, &filter, path.data(), &n, static_cast<int>(path.size()));
        }
        int corners = 0;
        query->findStraightPath(s, g, path.data(), n, straight, straightFlags, nullptr, &corners, 256);
        return corners;
    }

    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    dtPolyRef base = 0;
    std::vector<dtPolyRef> path;
    float straight[256 * 3];
    unsigned char straightFlags[256];
};

void BM_NavAgentPathVsBareDetour(benchmark::State& state)
{
    const bool walls = state.range(0) != 0;
    engine::testing::Harness harness;
    engine::NavMesh& mesh = engine::NavMesh::Of(harness.GetScene());
    if (!mesh.Build(engine::NavGridBuilder({0, 0, 0}, kSide, kSide, 1.0f)).IsOk())
    {
        state.SkipWithError("navigation surface build failed");
        return;
    }
    for (int z = 0; z < kSide; ++z)
    {
        for (int x = 0; x < kSide; ++x)
        {
            if (IsWall(x, z, walls))
            {
                mesh.SetCellWalkable(x, z, false);
            }
        }
    }
    mesh.SetSearchBudget(1 << 30);
    engine::SceneObject& o = harness.GetScene().CreateObject("agent");
    o.GetTransform().SetPosition({0.5f, 0.0f, 0.5f});
    engine::NavAgent& agent = o.AddComponent<engine::NavAgent>();
    BareMesh bare(walls);

    const engine::Vector3 goals[2] = {{49.5f, 0.0f, 49.5f}, {49.5f, 0.0f, 30.5f}};
    const float start[3] = {0.5f, 0.0f, 0.5f};
    const float goalPts[2][3] = {{49.5f, 0.0f, 49.5f}, {49.5f, 0.0f, 30.5f}};
    const dtPolyRef startRef = bare.Ref(0, 0);
    const dtPolyRef goalRefs[2] = {bare.Ref(49, 49), bare.Ref(49, 30)};
    PairTimer timer;
    std::size_t i = 0;
    float remaining = 0.0f;
    int corners = 0;
    for (auto _ : state)
    {
        const std::size_t k = i++ % 2;
        timer.TimeFirst(
            [&]
            {
                agent.SetDestination(goals[k]);
                remaining = agent.GetRemainingDistance();
            });
        timer.TimeSecond([&] { corners = bare.Path(start, startRef, goalPts[k], goalRefs[k]); });
        benchmark::DoNotOptimize(remaining);
        benchmark::DoNotOptimize(corners);
    }
    if (agent.IsPathPending() || !agent.HasPath())
    {
        state.SkipWithError("the agent's path did not complete within the frame");
        return;
    }
    state.counters["agent_us"] = timer.FirstNs() / 1000.0;
    state.counters["bare_us"] = timer.SecondNs() / 1000.0;
    state.counters["ratio"] = timer.Ratio();
    state.counters["agent_corners"] = static_cast<double>(agent.GetCorners().size());
    state.counters["bare_corners"] = corners;
}
BENCHMARK(BM_NavAgentPathVsBareDetour)->ArgName("walls")->Arg(0)->Arg(1)->MinTime(1.0);

// The navigation layout the level builder makes of a level: every grid cell with a tile, and
// the platforms behind both ends as walkable rectangles.
engine::NavGridBuilder LayoutOf(const LevelData& level)
{
    const float cell = level.grid.cellSize;
    engine::NavGridBuilder layout({-static_cast<float>(level.grid.columns) * cell * 0.5f, 0.0f,
                                   -static_cast<float>(level.grid.rows) * cell * 0.5f},
                                  level.grid.columns, level.grid.rows, cell);
    for (const LevelBox& platform : level.platforms)
    {
        const engine::Vector3 half = platform.size * 0.5f;
        layout.AddWalkableRect({platform.center.x - half.x, platform.center.z - half.z,
                                platform.center.x + half.x, platform.center.z + half.z});
    }
    return layout;
}

// Heap bytes in use by the process (small blocks and mapped ones).
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Building the navigation surface of a side × side level (its grid and both platforms), per
// field tile, and the heap the surface and one agent on it keep per field tile. Load time is
// to stay linear in the field's area: the per-tile figure flat from 10×10 to 256×256.
void BM_NavSurfaceBuild(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const engine::NavGridBuilder layout = LayoutOf(bench::SquareLevel(side));
    const double tiles = static_cast<double>(side) * static_cast<double>(side);
    double heap = 0.0;
    {
        engine::testing::Harness harness;
        engine::NavMesh& mesh = engine::NavMesh::Of(harness.GetScene());
        engine::SceneObject& o = harness.GetScene().CreateObject("agent");
        const double before = HeapInUse();
        const engine::Status built = mesh.Build(layout);
        if (!built)
        {
            state.SkipWithError(built.Error().c_str());
            return;
        }
        o.AddComponent<engine::NavAgent>();
        heap = HeapInUse() - before;
    }
    engine::testing::Harness harness;
    engine::NavMesh& mesh = engine::NavMesh::Of(harness.GetScene());
    double total = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = mesh.Build(layout).IsOk();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        total += std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    state.counters["us_per_tile"] = total / static_cast<double>(state.iterations()) / tiles;
    state.counters["bytes_per_tile"] = heap / tiles;
    state.counters["polygons"] = mesh.GetPolygonCount();
}
BENCHMARK(BM_NavSurfaceBuild)->ArgName("side")->Arg(10)->Arg(100)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
