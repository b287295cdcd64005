// Whole matches of the real game, headless: the autoplay bot plays the player's side through the
// input API, the live opponent plays the other, nothing is scripted.
//
// BM_PeakMemory: the peak resident set of child processes playing a 100×100 and a 256×256 match for
// 30 s, beside a child holding an empty world (the baseline of the executable and its libraries);
// the growth over that baseline per field tile.
//
// BM_FieldLoad/<side>: a 100×100 and a 256×256 battle loaded and played for a second: load time
// per field tile (flat when load time is linear in the area) and the frame time of that second;
// BM_PeakMemory's children give the memory per tile of both sizes.
//
// BM_MatchFrameGrowth: square fields of 10×10, 30×30 and 100×100 tiles made in code, stepped
// frame for frame in the same run; µs per frame of each and the growth ratios 100×100 / 10×10
// and 30×30 / 10×10 (a match that ends is replaced by a new one, outside the timing).
//
// BM_DefaultMatchFrame: level 0 stepped frame for frame: µs per frame, the game's part (the bot's
// look taken out) and the bot's, beside one fixed step of the same level's physics world holding
// still, timed in turns in the same loop (the idle step is the largest part of the frame's floor).
//
// BM_RealTimeFactor: one default match through the real flow (boot, menus, level 0, result,
// back to the menu) as game seconds per wall second, beside stepping the bare physics world of
// level 0's scene alone for the same game time (context only: a world that does nothing is no
// bound for one that plays).
//
// BM_MatchAllocations: heap allocations per steady-state frame of level 0 (its countdown made
// 300 s long) after a 120 s warm-up (pools warm), over the rest of the match but the frame of
// its result (which hands over to the result screens); split by the part of the frame they
// happen in. The claim is zero.
//
// BM_JobsScaling/<jobs>: autoplay batches of level 0 (a few matches per job) on 1, 2, 4, … up
// to as many threads as this process may run on (its CPU affinity mask, so a run pinned with
// taskset is not oversubscribed): matches per wall second, and the speed-up over one job (in game
// seconds played per wall second) and efficiency.
#include "AllocationCounter.h"
#include "BenchLevels.h"
#include "PairTimer.h"

#include "app/headless/AutoplayRun.h"
#include "engine/assets/ContentDirectory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldService.h"
#include "engine/serial/JsonWriter.h"
#include "game/bot/AutoplayBot.h"
#include "game/level/LevelLoader.h"
#include "game/session/GameSession.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kFieldMatchTime = 90; // seconds: a measured run fits in one countdown
constexpr int kFieldWarmFrames = 240;
constexpr std::int32_t kLongMatchTime = 300; // seconds of the long default match
constexpr const char* kLongLevel = "bench/level_0_long";
constexpr const char* kChildFlag = "--peak-child=";

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A content folder for the run: the repository's content, linked entry by entry, plus the
// square fields under "bench/". Removed when the run ends.
class BenchContent
{
public:
    BenchContent()
    {
        engine::Result<fs::path> real = engine::ContentDirectory::Resolve();
        if (!real)
        {
            throw std::runtime_error(real.Error());
        }
        const fs::path repository = fs::absolute(real.Value());
        m_Root = fs::temp_directory_path() / ("gb-bench-match-" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(Content() / "bench");
        fs::create_directories(Data());
        for (const fs::directory_entry& entry : fs::directory_iterator(repository))
        {
            fs::create_directory_symlink(entry.path(), Content() / entry.path().filename());
        }
        for (int side : {10, 30, 100, 256})
        {
            std::ofstream(Content() / (FieldName(side) + ".json"))
                << engine::JsonWriter::Write(bench::SquareLevel(side, kFieldMatchTime));
        }
        // The default level with a countdown long enough to reach a steady state and stay in it.
        engine::Result<LevelData> level = LevelLoader::LoadFile(repository / "levels" / "level_0.json");
        if (!level)
        {
            throw std::runtime_error(level.Error());
        }
        level.Value().matchTime = kLongMatchTime;
        std::ofstream(Content() / (kLongLevel + std::string(".json")))
            << engine::JsonWriter::Write(level.Value());
    }
    ~BenchContent()
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

    static const BenchContent& Get()
    {
        static const BenchContent content;
        return content;
    }
    /// The content name of the side × side field.
    static std::string FieldName(int side) { return "bench/square_" + std::to_string(side); }

    fs::path Content() const { return m_Root / "content"; }
    fs::path Data() const { return m_Root / "data"; }

private:
    fs::path m_Root;
};

// A battle on its own (no menus around it), started at once.
GameSessionOptions MatchOptions(const std::string& level, std::uint64_t seed)
{
    GameSessionOptions options;
    options.battle = BattleOnly{level, 0, true};
    options.seed = seed;
    options.frameDelta = kFrame;
    options.contentDirectory = BenchContent::Get().Content();
    options.notesDirectory = BenchContent::Get().Data();
    return options;
}

// Runs one frame of a battle-only session (the bot looking first when `driveBot`); false once
// its battle has a result.
bool StepBattle(GameSession& session, bool driveBot = true)
{
    session.SetAutoplay(driveBot);
    return session.Frame() && session.MatchesFinished() == 0;
}

// A match that goes on: when one ends (time over, a fall) the next seed starts, so a benchmark
// can ask for any number of frames. Step's time is the frame's; restarts are outside it.
class EndlessMatch
{
public:
    explicit EndlessMatch(std::string level) : m_Level(std::move(level)) { Restart(); }

    /// Runs one frame; returns its wall time (seconds) and whether the match went on; adds the
    /// part of it the bot took to look and decide to `botSeconds`.
    double Frame(bool& wentOn, double* botSeconds = nullptr)
    {
        const auto t0 = Clock::now();
        if (AutoplayBot* bot = m_Match->Bot())
        {
            bot->BeforeFrame();
        }
        const auto t1 = Clock::now();
        wentOn = StepBattle(*m_Match, false);
        const auto t2 = Clock::now();
        if (botSeconds)
        {
            *botSeconds += Seconds(t1 - t0);
        }
        if (!wentOn)
        {
            Restart();
        }
        return Seconds(t2 - t0);
    }
    /// Runs `frames` frames untimed.
    void Warm(int frames)
    {
        bool wentOn = true;
        for (int i = 0; i < frames; ++i)
        {
            Frame(wentOn);
        }
    }

    GameSession& Match() { return *m_Match; }
    /// Matches started so far.
    int Started() const { return m_Started; }

private:
    void Restart()
    {
        m_Match.reset();
        m_Match =
            std::make_unique<GameSession>(MatchOptions(m_Level, static_cast<std::uint64_t>(1 + m_Started)));
        if (const engine::Status started = m_Match->Boot(); !started)
        {
            throw std::runtime_error(started.Error());
        }
        ++m_Started;
    }

    std::string m_Level;
    std::unique_ptr<GameSession> m_Match;
    int m_Started = 0;
};

// What a peak-memory child does, then exits: "empty" holds a world that ticks a few frames,
// a number plays that square field for 30 s of game time.
int RunPeakChild(const std::string& what)
{
    if (what == "empty")
    {
        engine::WorldSettings settings;
        settings.echoLog = false;
        engine::World world(settings);
        for (int i = 0; i < 60; ++i)
        {
            world.Tick(kFrame);
        }
        return 0;
    }
    EndlessMatch match(BenchContent::FieldName(std::stoi(what)));
    match.Warm(30 * 60);
    return 0;
}

// This process's resident set now, in KiB (0 when /proc cannot tell).
long ResidentNow()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
    {
        if (key == "VmRSS:" && status >> value)
        {
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// The peak resident set of a fresh process (this executable again) doing `what`, in KiB. The
// kernel keeps the larger of the forked copy's peak and the new program's, so the figure is
// the child's own only while this process is smaller: this benchmark is registered first, and
// parent_mib shows the floor this process sets.
long PeakOfChild(const std::string& what, std::string& error)
{
    const std::string flag = kChildFlag + what;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        char self[] = "/proc/self/exe";
        std::vector<char> arg(flag.begin(), flag.end());
        arg.push_back('\0');
        char* argv[] = {self, arg.data(), nullptr};
        ::execv(self, argv);
        ::_exit(127);
    }
    if (pid < 0)
    {
        error = std::string("fork: ") + std::strerror(errno);
        return 0;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "the child process for '" + what + "' failed";
        return 0;
    }
    return usage.ru_maxrss;
}

void BM_PeakMemory(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string error;
        const long empty = PeakOfChild("empty", error);
        const long field = error.empty() ? PeakOfChild("100", error) : 0;
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        const long large = error.empty() ? PeakOfChild("256", error) : 0;
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["peak_mib_100x100"] = static_cast<double>(field) / 1024.0;
        state.counters["peak_mib_256x256"] = static_cast<double>(large) / 1024.0;
        state.counters["peak_mib_empty"] = static_cast<double>(empty) / 1024.0;
        state.counters["match_mib"] = static_cast<double>(field - empty) / 1024.0;
        state.counters["kib_per_tile_100x100"] = static_cast<double>(field - empty) / (100.0 * 100.0);
        state.counters["kib_per_tile_256x256"] = static_cast<double>(large - empty) / (256.0 * 256.0);
        state.counters["parent_mib"] = static_cast<double>(ResidentNow()) / 1024.0;
    }
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// A square battle loaded from its level file (the whole scene: tiles, colliders, navigation,
// both sides) and then played for a second of game time by the bot and the opponent: load time
// per field tile, which is to stay flat from 100×100 to 256×256, and the frames that second took.
void BM_FieldLoad(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    double load = 0.0;
    double play = 0.0;
    int matches = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        EndlessMatch match(BenchContent::FieldName(side));
        const auto t1 = Clock::now();
        match.Warm(60);
        load += Seconds(t1 - t0);
        play += Seconds(Clock::now() - t1);
        matches += match.Started();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load * 1e3 / runs;
    state.counters["us_per_tile"] = load * 1e6 / runs / (static_cast<double>(side) * side);
    state.counters["play_us_per_frame"] = play * 1e6 / runs / 60.0;
    // One match a run: a field that failed to play through its second would start another.
    state.counters["matches_per_run"] = matches / runs;
}
BENCHMARK(BM_FieldLoad)->ArgName("side")->Arg(100)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatchFrameGrowth(benchmark::State& state)
{
    constexpr std::array<int, 3> kSides = {10, 30, 100};
    std::vector<std::unique_ptr<EndlessMatch>> matches;
    for (int side : kSides)
    {
        matches.push_back(std::make_unique<EndlessMatch>(BenchContent::FieldName(side)));
        matches.back()->Warm(kFieldWarmFrames);
    }
    std::array<double, 3> wall{};
    std::array<double, 3> bot{};
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < kSides.size(); ++i)
        {
            bool wentOn = true;
            wall[i] += matches[i]->Frame(wentOn, &bot[i]);
        }
        ++frames;
    }
    // The bot stands in for a person: its share (a full search of the field each time it looks)
    // is reported apart, and the game's own frame is the rest.
    const auto us = [&](const std::array<double, 3>& t, std::size_t i)
    { return t[i] * 1e6 / static_cast<double>(frames); };
    std::array<double, 3> game{};
    for (std::size_t i = 0; i < kSides.size(); ++i)
    {
        game[i] = wall[i] - bot[i];
    }
    state.counters["us_10x10"] = us(wall, 0);
    state.counters["us_30x30"] = us(wall, 1);
    state.counters["us_100x100"] = us(wall, 2);
    state.counters["ratio_30_10"] = us(wall, 1) / us(wall, 0);
    state.counters["ratio_100_10"] = us(wall, 2) / us(wall, 0);
    state.counters["game_us_10x10"] = us(game, 0);
    state.counters["game_us_30x30"] = us(game, 1);
    state.counters["game_us_100x100"] = us(game, 2);
    state.counters["game_ratio_30_10"] = us(game, 1) / us(game, 0);
    state.counters["game_ratio_100_10"] = us(game, 2) / us(game, 0);
    state.counters["bot_us_100x100"] = us(bot, 2);
    int started = 0;
    for (const auto& m : matches)
    {
        started += m->Started();
    }
    state.counters["matches"] = started;
}
BENCHMARK(BM_MatchFrameGrowth)->Unit(benchmark::kMillisecond)->Iterations(3600);

void BM_DefaultMatchFrame(benchmark::State& state)
{
    EndlessMatch match("levels/level_0");
    match.Warm(kFieldWarmFrames);
    GameSession still(MatchOptions("levels/level_0", 1));
    if (const engine::Status started = still.Boot(); !started)
    {
        state.SkipWithError(started.Error().c_str());
        return;
    }
    engine::World& world = still.GetWorld();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(*world.Scenes().GetSceneByPath("levels/level_0"));
    const float dt = world.Time().FixedDeltaTime();
    // The frame's own time comes from Frame (a restart after a match ends is left out of it).
    PairTimer idle;
    double wall = 0.0;
    double bot = 0.0;
    for (auto _ : state)
    {
        bool wentOn = true;
        wall += match.Frame(wentOn, &bot);
        idle.TimeSecond([&] { physics.OnFixedStep(dt); });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = wall * 1e6 / frames;
    state.counters["bot_us"] = bot * 1e6 / frames;
    state.counters["game_us"] = (wall - bot) * 1e6 / frames;
    state.counters["idle_step_us"] = idle.SecondNs() / 1e3;
    state.counters["steps_per_frame"] = static_cast<double>(kFrame / dt);
}
BENCHMARK(BM_DefaultMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_RealTimeFactor(benchmark::State& state)
{
    for (auto _ : state)
    {
        AutoplayRunOptions options;
        options.level = 0;
        options.seed = 1;
        options.contentDirectory = BenchContent::Get().Content();
        options.dataDirectory = BenchContent::Get().Data() / "rtf";
        const AutoplayMatchReport report = AutoplayRun::PlayOne(options, 0, options.dataDirectory / "job-0");
        if (!report.error.empty())
        {
            state.SkipWithError(report.error.c_str());
            return;
        }

        // The same level's scene, laid out as the match had it at the start, nothing else
        // ticking: only its physics world steps, one fixed step at a time, for the same game time.
        GameSession bare(MatchOptions("levels/level_0", 1));
        if (const engine::Status started = bare.Boot(); !started)
        {
            state.SkipWithError(started.Error().c_str());
            return;
        }
        engine::World& world = bare.GetWorld();
        engine::PhysicsWorld& physics =
            engine::PhysicsWorld::Of(*world.Scenes().GetSceneByPath("levels/level_0"));
        const float dt = world.Time().FixedDeltaTime();
        const auto steps = static_cast<std::int64_t>(report.gameSeconds / dt);
        const auto t0 = Clock::now();
        for (std::int64_t i = 0; i < steps; ++i)
        {
            physics.OnFixedStep(dt);
        }
        const double physicsWall = Seconds(Clock::now() - t0);
        const double physicsGame = static_cast<double>(steps) * dt;

        const double match = report.gameSeconds / report.wallSeconds;
        const double bareFactor = physicsGame / physicsWall;
        state.counters["match_rtf"] = match;
        state.counters["physics_rtf"] = bareFactor;
        state.counters["match_over_physics"] = match / bareFactor;
        state.counters["game_s"] = report.gameSeconds;
        state.counters["wall_s"] = report.wallSeconds;
    }
}
BENCHMARK(BM_RealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(1);

// Heap allocations counted at the world's hooks, to tell which part of the frame made them: a
// service added last hears each service hook after the game's own services, a system created
// last in the battle scene hears each fixed step after its physics.
class AllocationPhases : public engine::WorldService
{
public:
    enum Phase : std::size_t
    {
        BotAndInput,    // the bot's look, clocks, scene loads, input (up to OnFrameBegin)
        StartAndFixed,  // Start, fixed steps: FixedUpdate, physics, trigger callbacks
        UpdateAndTasks, // Update, delayed calls, frame tasks, services' post-update (pool returns)
        LateAndCameras, // scene systems' post-update, LateUpdate, camera blending
        EndOfFrame,     // deferred destructions, frame-end hooks
        StatsPoll,      // the match figures' poll after the frame
        kCount
    };
    using Split = std::array<std::uint64_t, kCount>;
    static constexpr std::array<const char*, kCount> kNames = {
        "allocs_bot_input", "allocs_fixed", "allocs_update", "allocs_late", "allocs_end", "allocs_stats"};

    void BeforeFrame()
    {
        m_Mark = alloc_counter::Count();
        m_Frame = {};
    }
    /// This frame's allocations by phase (frames without a fixed step count their Start under
    /// UpdateAndTasks).
    const Split& AfterFrame()
    {
        Take(StatsPoll);
        return m_Frame;
    }
    void Take(Phase phase)
    {
        const std::uint64_t now = alloc_counter::Count();
        m_Frame[phase] += now - m_Mark;
        m_Mark = now;
    }

    void OnFrameBegin() override { Take(BotAndInput); }
    void OnPostUpdate() override { Take(UpdateAndTasks); }
    void OnLateUpdate() override { Take(LateAndCameras); }
    void OnFrameEnd() override { Take(EndOfFrame); }

private:
    std::uint64_t m_Mark = 0;
    Split m_Frame{};
};

class FixedStepMark : public engine::SceneSystem
{
public:
    using SceneSystem::SceneSystem;
    AllocationPhases* phases = nullptr;
    void OnFixedStep(float) override { phases->Take(AllocationPhases::StartAndFixed); }
};

void BM_MatchAllocations(benchmark::State& state)
{
    // Two minutes in, every pooled copy has lived once (a copy allocates in its first life:
    // its components wake and subscribe) and the lists have reached their working size.
    constexpr int kWarmFrames = 120 * 60;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::int64_t framesWithAllocations = 0;
    std::uint64_t worst = 0;
    AllocationPhases::Split phases{};
    for (auto _ : state)
    {
        GameSessionOptions options = MatchOptions(kLongLevel, 1);
        options.skill = 1.0f; // a sharp player does not fall through a hole before the measure
        GameSession match(options);
        if (const engine::Status started = match.Boot(); !started)
        {
            state.SkipWithError(started.Error().c_str());
            return;
        }
        engine::World& world = match.GetWorld();
        auto& split = world.EmplaceService<AllocationPhases>();
        world.Scenes().GetSceneByPath(kLongLevel)->GetSystem<FixedStepMark>().phases = &split;
        bool wentOn = true;
        for (int i = 0; i < kWarmFrames && wentOn; ++i)
        {
            wentOn = StepBattle(match);
        }
        // Up to the frame before the result: the last one hands over to the result screens.
        while (wentOn)
        {
            split.BeforeFrame();
            wentOn = StepBattle(match);
            const AllocationPhases::Split& frame = split.AfterFrame();
            if (wentOn)
            {
                std::uint64_t made = 0;
                for (std::size_t i = 0; i < frame.size(); ++i)
                {
                    phases[i] += frame[i];
                    made += frame[i];
                }
                allocations += made;
                ++frames;
                framesWithAllocations += made > 0 ? 1 : 0;
                worst = std::max(worst, made);
            }
        }
    }
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_with_allocs"] = static_cast<double>(framesWithAllocations);
    state.counters["worst_frame_allocs"] = static_cast<double>(worst);
    for (std::size_t i = 0; i < phases.size(); ++i)
    {
        state.counters[AllocationPhases::kNames[i]] = static_cast<double>(phases[i]) / n;
    }
}
BENCHMARK(BM_MatchAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kMatchesPerJob = 8;
// Game seconds per wall second of the one-job batch (it runs first). Match i plays seed + i,
// so bigger batches hold other matches, some shorter (a fall) and some longer: the speed-up
// compares game time played per wall second, which does not depend on which matches they were.
double g_OneJobGameRate = 0.0;

void JobCounts(benchmark::internal::Benchmark* b)
{
    // The CPUs this process may run on, not the machine's: under taskset the rest are not ours.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = ::sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? std::max(1, CPU_COUNT(&allowed)) : 1;
    for (int jobs = 1; jobs < cores; jobs *= 2)
    {
        b->Arg(jobs);
    }
    b->Arg(cores);
}

void BM_JobsScaling(benchmark::State& state)
{
    const auto jobs = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
    {
        AutoplayRunOptions options;
        options.matches = jobs * kMatchesPerJob;
        options.jobs = jobs;
        options.level = 0;
        options.seed = 1;
        options.contentDirectory = BenchContent::Get().Content();
        options.dataDirectory = BenchContent::Get().Data() / ("jobs-" + std::to_string(jobs));
        const AutoplayRunReport report = AutoplayRun::Run(options);
        if (report.Errors() > 0)
        {
            state.SkipWithError("a match of the batch did not finish");
            return;
        }
        const double gameRate = report.RealTimeFactor();
        if (jobs == 1)
        {
            g_OneJobGameRate = gameRate;
        }
        const double speedUp = g_OneJobGameRate > 0.0 ? gameRate / g_OneJobGameRate : 0.0;
        const double throughput = static_cast<double>(options.matches) / report.wallSeconds;
        state.counters["matches_per_s"] = throughput;
        state.counters["speedup"] = speedUp;
        state.counters["efficiency"] = speedUp / static_cast<double>(jobs);
        state.counters["game_s_per_s"] = report.RealTimeFactor();
    }
}
BENCHMARK(BM_JobsScaling)->ArgName("jobs")->Apply(JobCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0)
    {
        try
        {
            return RunPeakChild(argv[1] + std::strlen(kChildFlag));
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    try
    {
        BenchContent::Get();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench_match: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
