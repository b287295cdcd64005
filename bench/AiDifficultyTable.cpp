// Plays seeded headless matches of the opponent against a player who never moves, at the
// lowest and the highest difficulty of the authored difficulty table (data/AIDifficulty), and
// prints how many tiles each side owns at time-over.
//
//   ai_difficulty_table [--level levels/level_0] [--matches 8] [--seed 1]
//
// Each match is a fresh world seeded with its own number, so a row's figures repeat exactly.
// Not a test: the figures describe play; they are not pass or fail.
#include "engine/assets/AssetRegistry.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/ai/AIController.h"
#include "game/ai/AIDifficultySetter.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/PlayerGround.h"
#include "game/battle/TimerUI.h"
#include "game/character/PlayerController.h"
#include "game/data/AIDifficultySO.h"
#include "game/data/BattleDataSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelData.h"
#include "game/level/LevelLoader.h"
#include "game/save/SaveManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The command line's settings; the defaults are repeated in Parse's usage text, so change both
// together.
struct Options
{
    std::string level = "levels/level_0";
    int matches = 8;
    std::uint64_t seed = 1;
};

// What one match leaves behind once its world is gone: the opponent's battle data from the start
// of play and the tile counts from its end.
struct MatchResult
{
    int opponentTiles = 0;
    int playerTiles = 0;
    bool opponentFell = false;
    float speed = 0.0f;
    float radius = 0.0f;
    int bricks = 0;
};

// Ends the program with status 1 when the asset cannot be loaded, so callers use the result
// without a check of their own.
template <typename T>
std::shared_ptr<T> Load(engine::World& world, const char* name)
{
    auto loaded = engine::AssetRegistry::Of(world).Load<T>(name);
    if (!loaded)
    {
        std::fprintf(stderr, "ai_difficulty_table: %s\n", loaded.Error().c_str());
        std::exit(1);
    }
    return loaded.Value();
}

// One match of `level` with `difficulty` in a world seeded with `seed`, run to time-over.
MatchResult Play(const LevelData& level, const AIDifficulty& difficulty, std::uint64_t seed)
{
    engine::WorldSettings settings = engine::testing::Harness::QuietSettings();
    // The seed has to be set before the harness is built from these settings.
    settings.seed = seed;
    engine::testing::Harness harness(settings);
    engine::World& world = harness.GetWorld();
    // Works on a copy, so the caller's level stays as loaded for the next match and the next row;
    // only the three difficulty fields differ.
    LevelData played = level;
    played.difficulty.level = difficulty.AIDifficultyLevel;
    played.difficulty.smartness = difficulty.AISmartness;
    played.difficulty.distribution = difficulty.UpgradeLevelDistributionType;
    const std::string path = "table/level";
    // The builder holds its own copies of the level and the path, so it does not lean on this
    // function's locals when the scene is built.
    world.Scenes().RegisterBuilder(path, [played, path](engine::Scene& scene)
                                   { return LevelBuilder::Build(scene, played, path, 0); });
    engine::Scene& boot = world.Scenes().CreateScene("Boot");
    boot.CreateObject("Save").AddComponent<GameFlow::SaveManager>(); // the countdown reads the progress
    engine::AsyncOperation op = world.Scenes().LoadSceneAsync(path);
    harness.StepUntil([&] { return op.IsDone(); }, 10);
    if (op.Failed())
    {
        std::fprintf(stderr, "ai_difficulty_table: %s\n", op.Error().c_str());
        std::exit(1);
    }
    world.Scenes().SetActiveScene(world.Scenes().GetSceneByPath(path)->GetHandle());
    harness.Step();
    {
        // The countdown of the battle screen; the flow would show it.
        engine::ConstructionScope scope(world);
        engine::SceneObject& hud = boot.CreateObject("Hud");
        auto& timer = hud.AddComponent<TimerUI>();
        // The label and the time-over channel are wired by hand, before StartGame below.
        timer.m_TimerText = &hud.AddComponent<engine::TextLabel>();
        timer.m_TimeOverEventSO = Load<VoidEventChannelSO>(world, "data/channels/TimeOver");
    }
    GameManager& match = GameManager::Instance(world);
    match.StartGame();
    AIController& opponent = *AIController::Instance(world);
    MatchResult result;
    const BattleDataSO& stats = *opponent.BattleData();
    result.speed = stats.MoveSpeed();
    result.radius = stats.DamageRadius();
    result.bricks = stats.MaxCarryInBack();
    // Ten seconds beyond the match time, counted at 60 frames a second: a 90 s match gets (90 +
    // 10) * 60 = 6000 frames. The limit ends the loop even if the match never reports its end; the
    // tiles are then counted as they stand.
    const int limit = (level.matchTime + 10) * 60;
    for (int frame = 0; frame < limit && match.IsPlaying(); ++frame)
    {
        harness.Step();
        // Once set, the flag stays set, so a fall in any frame counts wherever the opponent is
        // later.
        result.opponentFell = result.opponentFell || opponent.GetTransform().GetPosition().y < -1.0f;
    }
    const BattlegroundManager& manager = *BattlegroundManager::Instance(world);
    // Each side's ledger is looked up by that side's object, and the counts are copied out while
    // the world still exists.
    result.playerTiles = manager.GetPlayerGround(*manager.Player())->GetPlayerGroundCount();
    result.opponentTiles = manager.GetPlayerGround(*manager.Opponent())->GetPlayerGroundCount();
    return result;
}

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        // Each option needs a value, so one given last without it drops to the final branch and
        // ends the program with status 2.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--level") == 0 && hasValue)
        {
            options.level = argv[++i];
        }
        else if (std::strcmp(argv[i], "--matches") == 0 && hasValue)
        {
            // atoi gives 0 for text that is no number, so "abc", 0 and -3 all become 1. The means
            // in main divide by the number of matches and rely on there being at least one.
            options.matches = std::max(1, std::atoi(argv[++i]));
        }
        else if (std::strcmp(argv[i], "--seed") == 0 && hasValue)
        {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        }
        else
        {
            std::fprintf(stderr,
                         "ai_difficulty_table: unknown option '%s'\n"
                         "usage: ai_difficulty_table [--level levels/level_0] [--matches 8] [--seed 1]\n",
                         argv[i]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

// Loads the level and the difficulty table once, plays the same matches for two of its rows and
// prints a line for each. Content that cannot be loaded ends the run with status 1.
int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    // This world plays no match; it lends its asset registry to find the level file and load the
    // table.
    engine::testing::Harness setup;
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(setup.GetWorld());
    engine::Result<LevelData> level = LevelLoader::LoadFile(registry.PathOf(options.level));
    if (!level)
    {
        std::fprintf(stderr, "ai_difficulty_table: %s\n", level.Error().c_str());
        return 1;
    }
    const auto table = Load<AIDifficultySO>(setup.GetWorld(), "data/AIDifficulty");
    // On an empty table minmax_element would return the end iterator twice, and the loop below
    // dereferences both.
    if (table->AIDifficulties.empty())
    {
        std::fprintf(stderr, "ai_difficulty_table: data/AIDifficulty has no rows\n");
        return 1;
    }
    // Chosen by difficulty level, not by place in the table. A table with a single row yields it
    // as both lowest and highest, so it is played and printed twice.
    const auto [lowest, highest] =
        std::minmax_element(table->AIDifficulties.begin(), table->AIDifficulties.end(),
                            [](const AIDifficulty& a, const AIDifficulty& b)
                            { return a.AIDifficultyLevel < b.AIDifficultyLevel; });

    const LevelData& played = level.Value();
    const std::string mask = played.CellMask();
    std::printf("Opponent against a passive player on %s (%d tiles, %d s), %d matches from seed %llu\n\n",
                options.level.c_str(), static_cast<int>(std::count(mask.begin(), mask.end(), '#')),
                played.matchTime, options.matches, static_cast<unsigned long long>(options.seed));
    std::printf("%-10s  %-9s  %-7s  %-6s %-6s %-4s  %-6s %-6s %-4s  %s\n", "difficulty", "smartness",
                "spread", "speed", "radius", "back", "tiles", "player", "wins",
                "opponent tiles at time-over, by seed");
    // The pointers lead into the table's own rows, which `table` keeps alive until main returns.
    for (const AIDifficulty* row : {&*lowest, &*highest})
    {
        std::vector<MatchResult> results;
        for (int m = 0; m < options.matches; ++m)
        {
            // Both rows use the same seeds, by default 1 to 8, so the figures at one place in the
            // two lists come from equally seeded worlds.
            results.push_back(Play(played, *row, options.seed + static_cast<std::uint64_t>(m)));
        }
        double speed = 0.0;
        double radius = 0.0;
        double back = 0.0;
        double tiles = 0.0;
        double player = 0.0;
        int wins = 0;
        int falls = 0;
        std::string bySeed;
        for (const MatchResult& r : results)
        {
            speed += r.speed;
            radius += r.radius;
            back += r.bricks;
            tiles += r.opponentTiles;
            player += r.playerTiles;
            // A draw is not a win.
            wins += r.opponentTiles > r.playerTiles ? 1 : 0;
            falls += r.opponentFell ? 1 : 0;
            // A star marks a match with a fall: 31 tiles, then 12 with a fall, reads "31 12* ".
            bySeed += std::to_string(r.opponentTiles) + (r.opponentFell ? "* " : " ");
        }
        const auto n = static_cast<double>(results.size());
        // The column widths repeat those of the heading, so change the two together. Wins over
        // matches, such as 5/8, fills the four-wide column.
        std::printf("%-10d  %-9.2f  %-7s  %-6.2f %-6.2f %-4.1f  %-6.1f %-6.1f %d/%-2d  %s\n",
                    row->AIDifficultyLevel, static_cast<double>(row->AISmartness),
                    row->UpgradeLevelDistributionType == DistributionType::Random ? "Random" : "Uniform",
                    speed / n, radius / n, back / n, tiles / n, player / n, wins, options.matches,
                    bySeed.c_str());
        // The star is explained only under a row that has one.
        if (falls > 0)
        {
            std::printf("%-10s  (* the opponent fell off the field in %d of these matches)\n", "", falls);
        }
    }
    std::printf(
        "\nspeed, radius, back: the opponent's battle data after the difficulty (means); tiles, player:\n"
        "mean tiles owned at time-over; wins: matches in which the opponent owned more tiles.\n");
    return 0;
}
