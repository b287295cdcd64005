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

// A search settles cells only as far as each question needs; whatever is asked first, every
// answer is the whole search's, and a bound cuts a cost off exactly at it.
TEST_F(WalkMap, CostsDoNotDependOnWhatIsAskedFirst)
{
    Load("levels/level_0");
    BattleWalkMap full;
    BattleWalkMap lazy;
    BattleWalkMap way;
    ASSERT_TRUE(full.Build(World()));
    ASSERT_TRUE(lazy.Build(World()));
    ASSERT_TRUE(way.Build(World()));
    // Holes and a danger make the costs uneven.
    const std::vector<Ground*>& tiles = full.Tiles();
    ASSERT_GT(tiles.size(), 12u);
    for (std::size_t i = 3; i < tiles.size(); i += 7)
    {
        tiles[i]->TakeDamage(tiles[i]->MaxHealth() * 2);
    }
    const std::vector<WalkDanger> dangers{
        {tiles[tiles.size() / 2]->GetTransform().GetPosition(), 1.5f, nullptr}};
    const std::int32_t from = full.CellOf(tiles[1]->GetTransform().GetPosition());
    for (BattleWalkMap* map : {&full, &lazy, &way})
    {
        map->Refresh(dangers);
        map->Search(from);
    }
    // The full answer: every cost asked, the furthest cells first.
    std::vector<std::int32_t> cost(static_cast<std::size_t>(full.CellCount()));
    for (std::int32_t cell = full.CellCount() - 1; cell >= 0; --cell)
    {
        cost[static_cast<std::size_t>(cell)] = full.Cost(cell);
    }
    const std::int32_t goal = full.CellOf(tiles[tiles.size() - 2]->GetTransform().GetPosition());
    ASSERT_NE(cost[static_cast<std::size_t>(goal)], BattleWalkMap::kUnreachable);
    EXPECT_EQ(way.NextWaypoint(goal), full.NextWaypoint(goal)) << "the way asked first";
    // Asked in steps: costs under rising bounds (at a cell's cost and just past it, where cutting
    // off one short or one long shows), the way to the goal, then the rest.
    const std::int32_t near = cost[static_cast<std::size_t>(full.NextWaypoint(goal))];
    const std::int32_t far = cost[static_cast<std::size_t>(goal)];
    for (const std::int32_t bound : {0, 1, near, near + 1, far, far + 1})
    {
        for (std::int32_t cell = 0; cell < lazy.CellCount(); ++cell)
        {
            const std::int32_t whole = cost[static_cast<std::size_t>(cell)];
            ASSERT_EQ(lazy.CostBelow(cell, bound), whole < bound ? whole : BattleWalkMap::kUnreachable)
                << "cell " << cell << ", bound " << bound;
        }
    }
    EXPECT_EQ(lazy.NextWaypoint(goal), full.NextWaypoint(goal));
    for (std::int32_t cell = 0; cell < lazy.CellCount(); ++cell)
    {
        ASSERT_EQ(lazy.Cost(cell), cost[static_cast<std::size_t>(cell)]) << "cell " << cell;
    }
}

// A refresh redoes only the cells around tiles that broke or were mended; the map it leaves is
// the one a map built afresh sees.
TEST_F(WalkMap, ARefreshAfterChangesSeesWhatAFreshMapSees)
{
    Load("levels/level_0");
    BattleWalkMap kept;
    ASSERT_TRUE(kept.Build(World()));
    kept.Refresh({});
    const std::vector<Ground*>& tiles = kept.Tiles();
    const std::int32_t from = kept.CellOf(tiles.front()->GetTransform().GetPosition());
    kept.Search(from);
    (void)kept.Cost(kept.CellCount() - 1);
    // A row of holes, a single one, a corner; then some mended again.
    const std::size_t picks[] = {5, 6, 7, 8, 20, tiles.size() - 1, tiles.size() / 2};
    for (const bool mend : {false, true})
    {
        for (const std::size_t i : picks)
        {
            if (!mend)
            {
                tiles[i]->TakeDamage(tiles[i]->MaxHealth() * 2);
            }
            else if (i % 2 == 0)
            {
                tiles[i]->ResetGround();
            }
        }
        kept.Refresh({});
        kept.Search(from);
        BattleWalkMap fresh;
        ASSERT_TRUE(fresh.Build(World()));
        fresh.Refresh({});
        fresh.Search(from);
        for (std::int32_t cell = 0; cell < kept.CellCount(); ++cell)
        {
            ASSERT_EQ(kept.IsWalkable(cell), fresh.IsWalkable(cell))
                << "cell " << cell << (mend ? ", mended" : "");
            ASSERT_EQ(kept.Cost(cell), fresh.Cost(cell)) << "cell " << cell << (mend ? ", mended" : "");
        }
    }
}

} // namespace
