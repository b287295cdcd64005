// Every level the reader accepts must build and play. The fuzzer's bytes choose a level's
// values (grid size and cells, cell size, positions, boxes, times, difficulty; mostly
// plausible, sometimes extreme); the level goes through the writer and the strict reader like
// a designer's file, and an accepted one is built into a battle scene and played for a second
// with both characters moving and taps dropping bombs. Crashes, sanitizer reports, failed
// asserts and hangs are findings; a build that fails with a message is fine.
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/serial/JsonWriter.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLoader.h"
#include "game/save/SaveManager.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace
{

// A number in [-range, range], now and then any finite float at all.
float Coordinate(FuzzedDataProvider& in, float range)
{
    if (in.ConsumeIntegralInRange<int>(0, 15) == 15)
    {
        return in.ConsumeFloatingPointInRange<float>(-std::numeric_limits<float>::max(),
                                                     std::numeric_limits<float>::max());
    }
    return in.ConsumeFloatingPointInRange<float>(-range, range);
}

engine::Vector3 Point(FuzzedDataProvider& in, float range)
{
    return {Coordinate(in, range), Coordinate(in, 2.0f), Coordinate(in, range)};
}

// A size above 0 (what the reader accepts), up to `range`, now and then far beyond.
float Size(FuzzedDataProvider& in, float range)
{
    if (in.ConsumeIntegralInRange<int>(0, 15) == 15)
    {
        return in.ConsumeFloatingPointInRange<float>(1e-30f, std::numeric_limits<float>::max());
    }
    return in.ConsumeFloatingPointInRange<float>(0.01f, range);
}

LevelBox Box(FuzzedDataProvider& in, float range)
{
    return {Point(in, range), {Size(in, range), Size(in, range), Size(in, range)}};
}

LevelSide Side(FuzzedDataProvider& in, float range)
{
    return {Point(in, range), Point(in, range), Point(in, range), Point(in, range), Point(in, range)};
}

LevelData MakeLevel(FuzzedDataProvider& in)
{
    LevelData level;
    level.name = "fuzz";
    LevelGrid& grid = level.grid;
    const bool large = in.ConsumeIntegralInRange<int>(0, 7) == 7;
    grid.columns = in.ConsumeIntegralInRange<std::int32_t>(1, large ? 256 : 12);
    grid.rows = in.ConsumeIntegralInRange<std::int32_t>(1, large ? 256 : 12);
    grid.cellSize = in.ConsumeIntegralInRange<int>(0, 15) == 15 ? Size(in, 1e6f)
                                                                : in.ConsumeFloatingPointInRange<float>(0.05f, 3.0f);
    const int pattern = in.ConsumeIntegralInRange<int>(0, 3);
    for (std::int32_t r = 0; r < grid.rows; ++r)
    {
        std::string line;
        for (std::int32_t c = 0; c < grid.columns; ++c)
        {
            const bool tile = pattern == 0   ? true
                              : pattern == 1 ? false
                              : pattern == 2 ? ((r * 31 + c * 17) % 5 != 0)
                                             : in.ConsumeBool();
            line += tile ? '#' : '.';
        }
        grid.cells.push_back(std::move(line));
    }
    const float range = static_cast<float>(std::max(grid.columns, grid.rows)) * 0.6f + 2.0f;
    level.matchTime = in.ConsumeIntegralInRange<std::int32_t>(1, in.ConsumeBool() ? 90 : 1 << 30);
    level.reward = in.ConsumeIntegralInRange<std::int32_t>(0, in.ConsumeBool() ? 1000 : 1 << 30);
    level.difficulty.level = in.ConsumeIntegralInRange<std::int32_t>(0, in.ConsumeBool() ? 20 : 1 << 30);
    level.difficulty.smartness = in.ConsumeProbability<float>();
    level.difficulty.distribution = in.ConsumeBool() ? DistributionType::Uniform : DistributionType::Random;
    level.player = Side(in, range);
    level.opponent = Side(in, range);
    const int platforms = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < platforms; ++i)
    {
        level.platforms.push_back(Box(in, range));
    }
    level.fallTrigger = Box(in, range * 4.0f);
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string text = engine::JsonWriter::Write(MakeLevel(in));
    if (const char* dump = std::getenv("GB_FUZZ_DUMP"))
    {
        // Writes the level as a file, to reproduce a finding outside the fuzzer.
        std::FILE* out = std::fopen(dump, "w");
        if (out)
        {
            std::fputs(text.c_str(), out);
            std::fclose(out);
        }
    }
    engine::Result<LevelData> level = LevelLoader::Parse(text, "fuzz.json");
    if (!level)
    {
        if (std::getenv("GB_FUZZ_VERBOSE"))
        {
            std::fprintf(stderr, "rejected: %s\n", level.Error().c_str());
        }
        return 0;
    }
    static const std::filesystem::path analytics = std::filesystem::temp_directory_path() / "gb-fuzz-level-scene";
    engine::WorldSettings settings;
    settings.echoLog = false;
    engine::World world(settings);
    engine::Scene& boot = world.Scenes().CreateScene("Boot");
    boot.CreateObject("Save").AddComponent<GameFlow::SaveManager>();
    engine::PublisherSdk::Install(world, analytics);
    const LevelData& read = level.Value();
    world.Scenes().RegisterBuilder("levels/fuzz", [&read](engine::Scene& scene)
                                   { return LevelBuilder::Build(scene, read, "levels/fuzz", 0); });
    engine::AsyncOperation op = world.Scenes().LoadSceneAsync("levels/fuzz");
    for (int i = 0; i < 10 && !op.IsDone(); ++i)
    {
        world.Tick(0.02f);
    }
    if (std::getenv("GB_FUZZ_VERBOSE"))
    {
        std::fprintf(stderr, "level %dx%d cell %g: %s\n", read.grid.columns, read.grid.rows,
                     static_cast<double>(read.grid.cellSize), op.Failed() ? op.Error().c_str() : "built");
    }
    if (!op.Failed())
    {
        if (engine::Scene* battle = world.Scenes().GetSceneByPath("levels/fuzz"))
        {
            world.Scenes().SetActiveScene(battle->GetHandle());
        }
        engine::InputSystem& input = engine::InputSystem::Of(world);
        for (int frame = 0; frame < 50; ++frame)
        {
            input.SetGamepadStick({frame % 20 < 10 ? 1.0f : -0.5f, 1.0f});
            if (frame % 15 == 0)
            {
                input.PointerDown(1, {270.0f, 300.0f});
            }
            else if (frame % 15 == 1)
            {
                input.PointerUp(1, {270.0f, 300.0f});
            }
            world.Tick(0.02f);
        }
    }
    world.Shutdown();
    return 0;
}
