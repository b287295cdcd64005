#include "AiFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/testing/Harness.h"
#include "game/data/BattleDataSO.h"
#include "game/data/InventoryItemDataSO.h"

#include <gtest/gtest.h>

namespace
{

using engine::Vector3;

// The controller's queries around its own bombs, on the small level with the opponent held.
class AIControllerBlasts : public AiFixture
{
protected:
    void SetUp() override { Load(); }

    // Stands the opponent at `at` facing the player's end and drops a (counted) bomb.
    void DropAt(Vector3 at)
    {
        Teleport(OpponentCharacter(), at);
        OpponentCharacter().GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        Step();
        Inventory(Opponent()).Add(Asset<InventoryItemDataSO>("data/items/Bomb"));
        Opponent().DropBomb();
        ASSERT_EQ(Opponent().GetBombCount(), 0);
    }
};

TEST_F(AIControllerBlasts, RunningAwayAvoidsTheTilesItsBombWillHitWhileItIsPending)
{
    // From its own row the farthest tile in reach is the player's far corner, next to where
    // the bomb goes off 1.5 units ahead; its own tiles are safe from its bomb.
    const Vector3 at{0.5f, 0.0f, 1.5f};
    Teleport(OpponentCharacter(), at);
    Step();
    EXPECT_EQ(Opponent().GetRunAwayPoint(), (Vector3{-1.5f, 0.0f, -1.5f}));
    DropAt(at);
    EXPECT_EQ(Opponent().GetRunAwayPoint(), (Vector3{-1.5f, 0.0f, 0.5f})) << "the farthest safe tile";
    StepSeconds(AIController::kBlastWindow);
    EXPECT_EQ(Opponent().GetRunAwayPoint(), (Vector3{-1.5f, 0.0f, -1.5f})) << "the bomb has gone off";
}

TEST_F(AIControllerBlasts, WhenEveryStandingTileInReachWillBeHitItRunsToTheFarthest)
{
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f})
    {
        for (float z : {0.5f, 1.5f})
        {
            Ground& tile = TileAt(x, z);
            tile.TakeDamage(tile.Health());
        }
    }
    DropAt({0.5f, 0.0f, 0.6f});
    EXPECT_EQ(Opponent().GetRunAwayPoint(), (Vector3{-1.5f, 0.0f, -1.5f}));
}

TEST_F(AIControllerBlasts, ATileToBombIsDrawnAgainWhileItsOwnBombIsAboutToHitIt)
{
    // A blast that reaches only the tile under the drop point.
    Opponent().BattleData()->SetDamageRadius(0.4f);
    DropAt({0.5f, 0.0f, 0.0f});
    const Vector3 blasted{0.5f, 0.0f, -1.5f};
    int hits = 0;
    for (int draw = 0; draw < 200; ++draw)
    {
        hits += Opponent().GetDestroyGroundPoint() == blasted ? 1 : 0;
    }
    EXPECT_EQ(hits, 0) << "one tile of eight, drawn four times over";
    StepSeconds(AIController::kBlastWindow);
    for (int draw = 0; draw < 200; ++draw)
    {
        hits += Opponent().GetDestroyGroundPoint() == blasted ? 1 : 0;
    }
    EXPECT_GT(hits, 10) << "fair again once the bomb has gone off";
}

TEST_F(AIControllerBlasts, TheBackStacksSlotsCapTheBrickCapacity)
{
    Opponent().BattleData()->SetMaxCarryInBack(40);
    EXPECT_EQ(Opponent().GetBrickCapacity(), 24);
    Opponent().BattleData()->SetMaxCarryInBack(7);
    EXPECT_EQ(Opponent().GetBrickCapacity(), 7);
}

TEST(AIControllerSettings, AStoppingDistanceThatArrivalCouldNeverPassIsLowered)
{
    engine::testing::Harness harness;
    engine::LogCapture capture(harness.GetWorld().GetLog());
    AIController* controller = nullptr;
    {
        engine::ConstructionScope scope(harness.GetWorld());
        controller = &harness.GetWorld().CreateObject("Opponent").AddComponent<AIController>();
        controller->SetStoppingDistance(0.5f);
    }
    EXPECT_LT(controller->GetStoppingDistance(), AIController::kArrivalDistance);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "stopping distance"));
}

} // namespace
