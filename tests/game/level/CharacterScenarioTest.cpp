/*
 * Plays whole chains of character actions on the loaded level: collecting bombs and bricks,
 * dropping bombs, damaging and rebuilding tiles, and the effect of these on ownership and
 * progress. A test places a character by teleport, lets game time run, then compares the
 * inventory, the visible stacks, the tiles and the ledgers with each other. Limits are changed
 * through the shared battle data during play. The later tests cover taps over the interface,
 * steering with its run animation, and what the spawners produce. Many checks depend on time, so
 * they bracket an expected moment instead of naming a frame.
 */
#include "tests/game/GameFixture.h"
#include "tests/game/level/ProgressLog.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/PooledCopy.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/data/BattleDataSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/items/Bomb.h"
#include "game/items/CollectibleSpawner.h"
#include "game/items/StackController.h"

#include <gtest/gtest.h>

namespace
{

using engine::SceneObject;
using engine::Vector3;

constexpr Vector3 kPlayerBombs{2.4f, 0.0f, -4.6f};
constexpr Vector3 kPlayerBricks{-2.4f, 0.0f, -4.6f};
constexpr Vector3 kOpponentBricks{2.4f, 0.0f, 4.6f};
// On the player's second row, facing the opponent's half: a bomb dropped here lands 1.5 units
// ahead, on the border of the opponent's two rows.
constexpr Vector3 kFront{-0.5f, 0.0f, -0.5f};

class LevelCharacter : public gbtest::GameFixture
{
protected:
    void SetUp() override
    {
        Load();
        // These are the assets the game itself uses: items are compared by pointer, and a limit
        // changed through the battle data acts on the running character.
        brick = Asset<InventoryItemDataSO>("data/items/Brick");
        bomb = Asset<InventoryItemDataSO>("data/items/Bomb");
        playerData = Asset<BattleDataSO>("data/battle/PlayerBattleData");
        StepSeconds(2.5f); // the spawners fill up
    }

    // Reads the inventory's count, which is kept apart from the objects in the stacks; several
    // tests check that the two agree.
    int Held(engine::Component& side, const std::shared_ptr<InventoryItemDataSO>& kind)
    {
        return Inventory(side).GetStackedValue(kind.get());
    }
    StackController& Front() { return *PlayerCharacter().m_StackFrontController; }
    StackController& Back() { return *PlayerCharacter().m_StackBackController; }
    double Now() { return World().Time().TimeAsDouble(); }
    // Stops at the first frame at or after the given time, so it may overshoot by a part of a
    // frame, and it does nothing once that time has passed.
    void StepTo(double time)
    {
        while (Now() < time)
        {
            Step();
        }
    }
    // Asks each tile for its owner at the time of the call, so a list taken earlier keeps tiles
    // that have since changed sides.
    std::vector<Ground*> OpponentTiles()
    {
        std::vector<Ground*> all;
        std::vector<Ground*> theirs;
        Battleground().GetSceneObject().GetComponentsInChildren<Ground>(all);
        for (Ground* tile : all)
        {
            if (tile->CurrentOwner() == &Opponent().GetSceneObject())
            {
                theirs.push_back(tile);
            }
        }
        return theirs;
    }

    std::shared_ptr<InventoryItemDataSO> brick;
    std::shared_ptr<InventoryItemDataSO> bomb;
    std::shared_ptr<BattleDataSO> playerData;
};

TEST_F(LevelCharacter, TheRoadOfOneBombFromTheTapToTheProgressShare)
{
    // 1. Standing in its bomb area the player takes a bomb every 0.1 s up to its limit of 3.
    std::vector<double> pickups;
    Teleport(PlayerCharacter(), kPlayerBombs);
    for (int frame = 0; frame < 40; ++frame)
    {
        // Comparing the count before and after each frame gives the time of every pick-up. Three
        // entries in 40 frames also show that collecting ends at the limit.
        const int before = Held(Player(), bomb);
        Step();
        if (Held(Player(), bomb) > before)
        {
            pickups.push_back(Now());
        }
    }
    ASSERT_EQ(pickups.size(), 3u);
    // Pick-ups can only fall on frames, so the tolerance leaves room for the gap to shift by a
    // fraction of a frame step.
    EXPECT_NEAR(pickups[1] - pickups[0], 0.1, 0.021);
    EXPECT_NEAR(pickups[2] - pickups[1], 0.1, 0.021);
    EXPECT_EQ(Front().StackedItems().size(), 3u);
    EXPECT_FALSE(PlayerCharacter().CanCollect()) << "refused once full";
    // The last entry is the top of the stack and so the bomb that the next tap drops; the steps
    // below follow this one object.
    Bomb& first = *Front().StackedItems().back()->GetComponent<Bomb>();
    EXPECT_TRUE(first.GetSceneObject().GetTransform().GetChildren()[0]->GetSceneObject().IsActiveSelf())
        << "the fuse burns from pick-up on";
    std::vector<CollectibleSpawner*> spawners;
    Scene().FindComponents(spawners);
    for (CollectibleSpawner* spawner : spawners)
    {
        for (const auto& lying : spawner->Collectibles())
        {
            // Spawners also hold bricks, which have no Bomb component and are passed over.
            if (lying->GetComponent<Bomb>())
            {
                EXPECT_FALSE(lying->GetTransform().GetChildren()[0]->GetSceneObject().IsActiveSelf())
                    << "no fuse before pick-up";
            }
        }
    }
    EXPECT_EQ(first.Owner(), &Player().GetSceneObject());
    EXPECT_FLOAT_EQ(first.m_DamageRadius, playerData->DamageRadius()) << "the owner's blast radius";

    // 2. A tap drops the top bomb; it jumps 1.5 units ahead in 0.5 s.
    Teleport(PlayerCharacter(), kFront);
    Step();
    // From z = -0.5 the jump ends at z = 1.0, halfway between the opponent's rows at 0.5 and 1.5.
    const Vector3 target = kFront + Vector3{0.0f, 0.0f, 1.5f};
    Tap();
    const double tapped = Now();
    EXPECT_EQ(Held(Player(), bomb), 2);
    EXPECT_EQ(first.GetTransform().GetParent(), nullptr) << "off the stack";
    // The checks at 0.45 s and 0.52 s enclose the landing at 0.5 s: the bomb is still on its way
    // at the first and in place at the second.
    StepTo(tapped + 0.45);
    EXPECT_GT(Vector3::Distance(first.GetTransform().GetPosition(), target), 0.01f) << "still in the air";
    StepTo(tapped + 0.52);
    EXPECT_LT(Vector3::Distance(first.GetTransform().GetPosition(), target), 1e-3f);

    // 3. After the 1.5 s fuse it damages every opponent tile in reach by 55, none of the player's.
    StepTo(tapped + 1.96);
    for (Ground* tile : OpponentTiles())
    {
        EXPECT_EQ(tile->Health(), 100);
    }
    // The 0.5 s jump and the 1.5 s fuse put the blast at 2.0 s after the tap. Tiles were whole at
    // 1.96 s, so the damage falls between the two checks: 100 - 55 = 45.
    StepTo(tapped + 2.06);
    const auto theirs = OpponentTiles();
    ASSERT_EQ(theirs.size(), 8u);
    for (Ground* tile : theirs)
    {
        EXPECT_EQ(tile->Health(), 45) << "no falloff with distance";
    }
    EXPECT_EQ(TileAt(-0.5f, -0.5f).Health(), 100) << "the owner's own tiles are spared";
    EXPECT_TRUE(first.GetSceneObject().GetComponent<engine::PooledCopy>()->IsInPool());

    // 4. A second bomb destroys them.
    Tap();
    // The wait covers jump and fuse, 2.0 s, with a little to spare. Another 55 is more than the 45
    // left, so the tiles are destroyed.
    StepTo(Now() + 2.1);
    for (Ground* tile : theirs)
    {
        EXPECT_FALSE(tile->IsWalkable());
    }
    EXPECT_EQ(Battleground().GetEmptyGroundsCount(), 8);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 8) << "destroyed tiles still count for their owner";

    // 5-6. The player's bricks rebuild the nearest one, which changes sides.
    ProgressLog progress(Player().GetSceneObject(), Opponent().GetSceneObject());
    // Listening starts only after the bombing, so the log holds just what the rebuilding causes.
    // It is a local object and is disconnected before it goes out of scope.
    auto channel = Asset<SceneObjectEventChannelSO>("data/channels/BattleProgress");
    channel->OnEventRaised.Connect<&ProgressLog::On>(&progress);
    Collect(PlayerCharacter(), kPlayerBricks, 0.35f); // a few bricks, 0.1 s apart
    const int bricks = Held(Player(), brick);
    // A destroyed tile takes three bricks, so fewer could not finish the nearest one.
    ASSERT_GE(bricks, 3);
    Teleport(PlayerCharacter(), kFront);
    StepSeconds(0.8f);
    channel->OnEventRaised.Disconnect<&ProgressLog::On>(&progress);
    // This tile lies one unit ahead of where the player stands. Its change of sides moves the
    // ledgers from 8 and 8 to 9 and 7, and the player's share to 9/16 = 0.5625.
    Ground& rebuilt = TileAt(-0.5f, 0.5f);
    EXPECT_TRUE(rebuilt.IsWalkable());
    EXPECT_EQ(rebuilt.CurrentOwner(), &Player().GetSceneObject());
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 9);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 7);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_FLOAT_EQ(progress.values.back().second, 9.0f / 16.0f);
    EXPECT_EQ(progress.players, 1);
    EXPECT_EQ(progress.opponents, 1);
}

TEST_F(LevelCharacter, TheLastBrickToLandDecidesTheOwner)
{
    Ground& tile = TileAt(-0.5f, -0.5f); // the player's
    // Damage equal to the remaining health destroys the tile, which makes it accept bricks again.
    tile.TakeDamage(tile.Health());
    // Carrying only two bricks, the player has to leave the tile one short, and the opponent must
    // supply the third.
    playerData->SetMaxCarryInBack(2);
    Teleport(PlayerCharacter(), {-3.0f, 0.0f, -6.0f}); // out of the tile's reach
    Collect(PlayerCharacter(), kPlayerBricks, 0.5f);
    ASSERT_EQ(Held(Player(), brick), 2);
    Teleport(PlayerCharacter(), {-0.5f, 0.0f, -2.5f});
    StepSeconds(0.8f);
    EXPECT_EQ(tile.CollectedBricksVisualCount(), 2);
    EXPECT_FALSE(tile.IsWalkable()) << "two of three bricks";
    EXPECT_TRUE(tile.IsBrickNeeded());
    Teleport(PlayerCharacter(), {-3.0f, 0.0f, -3.0f}); // out of reach

    Collect(OpponentCharacter(), kOpponentBricks, 0.5f);
    // The tile was the player's and holds two of the player's bricks, yet it goes to whoever lays
    // the last: 8 and 8 become 7 and 9.
    Teleport(OpponentCharacter(), {-0.5f, 0.0f, 0.6f});
    StepSeconds(0.8f);
    EXPECT_TRUE(tile.IsWalkable());
    EXPECT_EQ(tile.CurrentOwner(), &Opponent().GetSceneObject()) << "the opponent's brick finished it";
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 7);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 9);
}

TEST_F(LevelCharacter, CarryingLimitsHoldPerItemKind)
{
    Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
    Collect(PlayerCharacter(), kPlayerBricks, 2.0f);
    EXPECT_EQ(Held(Player(), bomb), playerData->MaxCarryInFront());
    EXPECT_EQ(Held(Player(), brick), playerData->MaxCarryInBack());

    // More room in front changes how many bombs are carried, not how many bricks.
    playerData->SetMaxCarryInFront(5);
    // The character already carries three bombs and ten bricks. The same two visits now add two
    // bombs and no brick, since only the front limit was raised.
    Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
    Collect(PlayerCharacter(), kPlayerBricks, 1.0f);
    EXPECT_EQ(Held(Player(), bomb), 5);
    EXPECT_EQ(Held(Player(), brick), 10);
    EXPECT_EQ(Front().StackedItems().size(), 5u);
    EXPECT_EQ(Back().StackedItems().size(), 10u);
}

TEST_F(LevelCharacter, AFullCharacterStopsCollectingUntilItEntersAgain)
{
    playerData->SetMaxCarryInFront(2);
    Teleport(PlayerCharacter(), kPlayerBombs);
    StepSeconds(0.5f);
    EXPECT_EQ(Held(Player(), bomb), 2);
    EXPECT_FALSE(PlayerCharacter().CanCollect());
    // The tap leaves one bomb, below the limit of two, but having room again does not restart
    // collecting while the character stays in the area.
    Tap(); // one bomb less while standing in the area
    StepSeconds(0.5f);
    EXPECT_EQ(Held(Player(), bomb), 1) << "no new pick-up without entering again";
    Teleport(PlayerCharacter(), {0.0f, 0.0f, -3.0f});
    // This frame lets the game notice that the character has left the area; without it the return
    // would not count as entering again.
    Step();
    Collect(PlayerCharacter(), kPlayerBombs, 0.5f);
    EXPECT_EQ(Held(Player(), bomb), 2);
}

TEST_F(LevelCharacter, ABrickLimitBeyondTheBackStacksSlotsIsCappedThere)
{
    // Upgrades may raise the limit past the slots of the back stack; the stat keeps its value.
    playerData->SetMaxCarryInBack(100);
    // The slot count is read from the stack instead of written out, and the assertion makes sure
    // that the limit of 100 really exceeds it.
    const int slots = Back().GetSlotCount();
    ASSERT_LT(slots, 100);
    Collect(PlayerCharacter(), kPlayerBricks, 8.0f);
    EXPECT_EQ(Held(Player(), brick), slots);
    EXPECT_EQ(static_cast<int>(Back().StackedItems().size()), slots) << "inventory and stack agree";
    EXPECT_EQ(playerData->MaxCarryInBack(), 100);
}

TEST_F(LevelCharacter, StandingInTheOpponentsSpawnerCollectsNothing)
{
    Collect(PlayerCharacter(), kOpponentBricks, 1.0f);
    // The area belongs to the other side, so a full second inside it, enough for several pick-ups
    // from one's own, must yield nothing.
    EXPECT_EQ(Held(Player(), brick), 0);
}

TEST_F(LevelCharacter, StacksAreLastInFirstOutAndTheNextItemTakesTheFreedSlot)
{
    Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
    ASSERT_EQ(Front().StackedItems().size(), 3u);
    // Remembering the objects themselves shows which bomb left; the stack's size alone could not.
    std::vector<SceneObject*> carried;
    for (const auto& item : Front().StackedItems())
    {
        carried.push_back(item.Get());
    }
    Teleport(PlayerCharacter(), kFront);
    Step();
    Tap();
    ASSERT_EQ(Front().StackedItems().size(), 2u);
    EXPECT_EQ(Front().StackedItems()[0].Get(), carried[0]);
    EXPECT_EQ(Front().StackedItems()[1].Get(), carried[1]);
    EXPECT_EQ(carried[2]->GetTransform().GetParent(), nullptr) << "the top one left";

    // The limit is still three, so the character takes exactly one bomb to replace the one
    // dropped.
    Collect(PlayerCharacter(), kPlayerBombs, 0.5f);
    ASSERT_EQ(Front().StackedItems().size(), 3u);
    SceneObject* next = Front().StackedItems()[2].Get();
    StepSeconds(1.0f); // it flies into its slot
    const Vector3 at = next->GetTransform().GetLocalPosition();
    EXPECT_LT(Vector3::Distance(at, Front().GetSlotPosition(2)), 1e-3f) << "slot 2, freed by the drop";
    for (std::size_t i = 0; i < 2; ++i)
    {
        // The two bombs that stayed must not have moved: the drop and the new arrival leave slots
        // 0 and 1 as they were.
        EXPECT_LT(Vector3::Distance(carried[i]->GetTransform().GetLocalPosition(),
                                    Front().GetSlotPosition(static_cast<int>(i))),
                  1e-3f);
    }
}

TEST_F(LevelCharacter, ATapOverTheInterfaceDropsNoBomb)
{
    Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
    ASSERT_EQ(Held(Player(), bomb), 3);
    // The canvas and panel are built in the boot scene and exist only for this test; the panel
    // spans the canvas, so the tap lands on it.
    SceneObject& canvas = BootScene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& panel = BootScene().CreateObject("Panel", &canvas.GetTransform());
    panel.AddComponent<engine::RectTransform>().Place({0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.AddComponent<engine::Image>();
    engine::UiSystem::Of(World());
    Tap();
    EXPECT_EQ(Held(Player(), bomb), 3);
    // The same tap drops a bomb once the panel is hidden, which proves that the panel held back
    // the first one and not a missing bomb or a blocked character.
    panel.SetActive(false);
    Tap();
    EXPECT_EQ(Held(Player(), bomb), 2);
}

TEST_F(LevelCharacter, TheAxesSteerTheCharacterAndTheRunAnimationFollowsItsSpeed)
{
    auto& input = engine::InputSystem::Of(World());
    auto* animator = Player().GetSceneObject().GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Teleport(PlayerCharacter(), {-2.0f, 0.0f, -6.0f});
    Step();
    input.SetGamepadStick({1.0f, 1.0f});
    StepSeconds(0.5f);
    // The stick's vector (1, 1) is about 1.414 long, so it has to be shortened to length 1,
    // leaving about 0.707 on each axis.
    EXPECT_NEAR(Player().GetMoveDirection().Length(), 1.0f, 1e-4f) << "a full diagonal is no faster";
    EXPECT_NEAR(Player().GetMoveDirection().x, Player().GetMoveDirection().z, 1e-4f);
    EXPECT_NEAR(animator->GetFloat(PlayerController::speedHash), 1.0f, 0.05f);
    input.SetGamepadStick({0.0f, 0.0f});
    // The animator's value is given time to run down, since it need not reach zero in the frame
    // the stick is released.
    StepSeconds(1.0f);
    EXPECT_NEAR(animator->GetFloat(PlayerController::speedHash), 0.0f, 1e-3f);
}

TEST_F(LevelCharacter, SpawnersMakeTheirOwnersItemsAndFillTheirPoints)
{
    std::vector<CollectibleSpawner*> spawners;
    Scene().FindComponents(spawners);
    ASSERT_EQ(spawners.size(), 4u);
    for (CollectibleSpawner* spawner : spawners)
    {
        ASSERT_NE(spawner->Owner(), nullptr);
        const bool players = spawner->Owner() == &Player().GetSceneObject();
        const bool bricks = spawner->m_SpawnerItemDataSO == brick;
        // Side and kind together give the prefab's name, for example "OpponentBomb", so an item
        // taken from a wrong pool would show up here.
        const std::string expected =
            std::string(players ? "Player" : "Opponent") + (bricks ? "Brick" : "Bomb");
        ASSERT_FALSE(spawner->Collectibles().empty());
        for (const auto& item : spawner->Collectibles())
        {
            EXPECT_EQ(item->GetComponent<engine::PooledCopy>()->GetPrefab()->GetName(), expected);
        }
        // 2.5 s at the spawner's rate, the first item on its first frame.
        const auto expectedCount = static_cast<std::size_t>(std::min<float>(
            2.6f * spawner->m_SpawnRate + 1.0f, static_cast<float>(spawner->SpawnPoints().size())));
        // At a rate of 4 per second the formula gives 2.6 × 4 + 1 = 11.4, cut to 11, or the number
        // of spawn points if that is smaller. One item either way allows for frame timing.
        EXPECT_NEAR(static_cast<double>(spawner->Collectibles().size()), static_cast<double>(expectedCount),
                    1.0);
    }
}

} // namespace
