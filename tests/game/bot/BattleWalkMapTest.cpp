#include "tests/game/GameFixture.h"

#include "game/battle/Ground.h"
#include "game/bot/BattleWalkMap.h"

#include <gtest/gtest.h>

namespace
{

class WalkMap : public gbtest::GameFixture
{
};

// A search from the same cell over an unchanged map keeps its answer; a tile that breaks or a
// danger that appears is seen by the next one, however little else moved.
TEST_F(WalkMap, ASearchFollowsEveryChangeOfFootingAndDanger)
{
    Load("levels/level_0");
    BattleWalkMap map;
    ASSERT_TRUE(map.Build(World()));
    map.Refresh({});
    std::int32_t from = -1;
    std::int32_t far = -1;
    for (std::int32_t cell = 0; cell < map.CellCount(); ++cell)
    {
        if (map.TileAt(cell))
        {
            from = from < 0 ? cell : from;
            far = cell;
        }
    }
    ASSERT_GE(from, 0);
    map.Search(from);
    const std::int32_t before = map.Cost(far);
    ASSERT_NE(before, BattleWalkMap::kUnreachable);
    map.Refresh({});
    map.Search(from);
    EXPECT_EQ(map.Cost(far), before);

    Ground* tile = map.TileAt(far);
    tile->TakeDamage(tile->MaxHealth() * 2);
    ASSERT_FALSE(tile->IsWalkable());
    map.Refresh({});
    map.Search(from);
    EXPECT_EQ(map.Cost(far), BattleWalkMap::kUnreachable) << "a hole is out of reach";

    tile->ResetGround();
    map.Refresh({WalkDanger{map.CenterOf(far), 1.0f, nullptr}});
    map.Search(from);
    EXPECT_GT(map.Cost(far), before) << "the tile is whole again but about to break";
    EXPECT_FALSE(map.IsSafe(far));
    map.Refresh({});
    map.Search(from);
    EXPECT_EQ(map.Cost(far), before);
    EXPECT_TRUE(map.IsSafe(far));
}

} // namespace
