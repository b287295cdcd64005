/*
 * Runs one parameterised test for each level of the shipped sequence, taking the list from the
 * same sequence asset. Each run loads the level, checks walking routes for both sides against the
 * level file's own data, then plays a short match on autoplay. The route checks come first because
 * a match moves the characters and destroys tiles.
 */
#include "tests/game/GameFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/testing/Harness.h"
#include "game/data/DataAssetTypes.h"
#include "game/events/GameEventTypes.h"
#include "game/flow/FlowEvent.h"
#include "game/flow/SceneRef.h"
#include "game/flow/SequenceDataSO.h"
#include "game/level/LevelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

struct ShippedLevel
{
    // Position in the sequence, which also names the test and is compared with the index in the
    // match figures.
    int index = 0;
    std::string path; // "levels/level_<i>"
};

// The levels of the shipped sequence, read once when the tests are listed.
std::vector<ShippedLevel> SequenceLevels()
{
    engine::testing::Harness harness;
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(harness.GetWorld());
    // The asset types are registered before the load, since the sequence and the entries it refers
    // to are built from them.
    DataAssetTypes::Register(registry);
    GameFlow::GameEventTypes::Register(registry);
    registry.RegisterType<GameFlow::FlowEvent>();
    registry.RegisterType<GameFlow::SceneRef>();
    std::vector<ShippedLevel> levels;
    auto data = registry.Load<GameFlow::SequenceDataSO>("flow/Sequence");
    if (!data)
    {
        // A sequence that cannot be read is reported as a failure here, because the empty list
        // returned next generates no level test that could fail.
        ADD_FAILURE() << data.Error();
        return levels;
    }
    for (const auto& entry : data.Value()->m_Levels)
    {
        // An entry that is not a SceneRef keeps its place with an empty path, so later indices
        // still match the sequence: if the second of three is of another kind, the third keeps
        // index 2.
        const auto* scene = dynamic_cast<const GameFlow::SceneRef*>(entry.get());
        levels.push_back({static_cast<int>(levels.size()), scene ? scene->m_ScenePath : std::string()});
    }
    return levels;
}

// Distance on the ground plane; a difference in height between a path's end and its goal does not
// count.
float Flat(engine::Vector3 a, engine::Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Every shipped level loads, both characters can walk to their own spawners and collection
// points and onto every tile of the other side's ground, and a match with the bot on the
// player's side and the opponent live comes to a result.
class SeasonLevel : public gbtest::GameFixture, public ::testing::WithParamInterface<ShippedLevel>
{
protected:
    static constexpr std::int32_t kMatchSeconds = 15; // long enough for bombs and rebuilds

    // A path from `from` that ends within `slack` of `to`; "" when it does, else why not.
    std::string Walk(engine::NavMesh& nav, engine::Vector3 from, engine::Vector3 to, float slack)
    {
        std::vector<engine::Vector3> corners;
        const engine::NavPathStatus status = nav.CalculatePath(from, to, corners);
        // The check for empty corners also guards the corners.back() below.
        if (status != engine::NavPathStatus::Complete || corners.empty())
        {
            return "no complete path";
        }
        const float off = Flat(corners.back(), to);
        return off <= slack ? "" : "the path ends " + std::to_string(off) + " short";
    }

    // Checks one character's routes from where it stands now. `other` is the opposite side's
    // object, used to look up the ground that this character must be able to reach. A failed
    // ASSERT leaves only this helper, so the calling test goes on.
    void CheckSide(engine::NavMesh& nav, const LevelData& level, const LevelSide& side, engine::Component& character,
                   engine::SceneObject& other)
    {
        const engine::Vector3 at = character.GetTransform().GetPosition();
        const float cell = level.grid.cellSize;
        const std::pair<const char*, engine::Vector3> goals[] = {
            {"brick spawner", side.brickSpawner},
            {"bomb spawner", side.bombSpawner},
            {"brick collection point", side.brickCollectionPoint},
            {"bomb collection point", side.bombCollectionPoint},
        };
        for (const auto& [what, where] : goals)
        {
            EXPECT_EQ(Walk(nav, at, where, 0.3f), "") << character.GetSceneObject().GetName() << " to its " << what;
        }
        const PlayerGround* ground = Battleground().GetPlayerGround(other);
        ASSERT_NE(ground, nullptr);
        // Without this, a side with no tiles would pass the loop below with nothing checked.
        ASSERT_FALSE(ground->Grounds().empty());
        for (const auto& tile : ground->Grounds())
        {
            const engine::Vector3 p = tile->GetTransform().GetPosition();
            // Half a cell of slack means the path must end about within the tile: with a cell size
            // of 1, at most 0.5 from its centre.
            EXPECT_EQ(Walk(nav, at, p, cell * 0.5f), "")
                << character.GetSceneObject().GetName() << " to the other side's tile at " << p.x << ", " << p.z;
        }
    }
};

TEST_P(SeasonLevel, LoadsIsWalkableForBothSidesAndPlaysToAResult)
{
    const ShippedLevel& shipped = GetParam();
    SetMatchTime(kMatchSeconds);
    Load(shipped.path, shipped.index, true);
    // The level file is read a second time, apart from the loaded scene, to give the expected
    // spawner positions and cell mask.
    auto file = LevelLoader::LoadFile(engine::AssetRegistry::Of(World()).PathOf(shipped.path));
    ASSERT_TRUE(file) << file.Error();
    const LevelData& level = file.Value();
    const std::string mask = level.CellMask();
    auto* nav = Scene().FindSystem<engine::NavMesh>();
    ASSERT_TRUE(nav && nav->IsBuilt()) << level.name;
    // Each '#' in the mask stands for one tile, so a tile lost or doubled while building the scene
    // shows up here.
    ASSERT_EQ(Battleground().TotalGroundCount(), static_cast<int>(std::count(mask.begin(), mask.end(), '#')));
    {
        SCOPED_TRACE("the player");
        CheckSide(*nav, level, level.player, Player(), Opponent().GetSceneObject());
    }
    {
        SCOPED_TRACE("the opponent");
        CheckSide(*nav, level, level.opponent, Opponent(), Player().GetSceneObject());
    }

    Session().SetAutoplay(true);
    StartMatch();
    // The limit is 50 * (15 + 10) = 1250 steps, which leaves ten seconds' worth beyond the match
    // time before the level counts as stuck.
    EXPECT_TRUE(StepUntil([&] { return Session().MatchesFinished() > 0; }, 50 * (kMatchSeconds + 10)))
        << level.name << ": no result";
    const MatchFigures& figures = Session().Figures();
    EXPECT_NE(figures.result, MatchResult::Unfinished) << level.name;
    EXPECT_EQ(figures.levelIndex, shipped.index);
    // A result alone could come from two idle characters, so at least one bomb must have been
    // dropped.
    EXPECT_GT(figures.playerBombs + figures.opponentBombs, 0) << level.name << ": nobody dropped a bomb";
}

// Names come from the index because test names must be unique and may not contain the slash of a
// level path.
INSTANTIATE_TEST_SUITE_P(Shipped, SeasonLevel, ::testing::ValuesIn(SequenceLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info)
                         { return "level_" + std::to_string(info.param.index); });

} // namespace
