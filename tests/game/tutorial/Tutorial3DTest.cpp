/*
 * Drives Tutorial3D through its stages on the small test level by placing the player's transform
 * and sending pointer taps rather than by steering. The fixture loads the level, makes it the
 * active scene and hands the guide its markers, arrow, tap text and bomb item. The tests then step
 * frames and read the guide's state, its target and which objects are switched on. Stages build on
 * one another, so the long test needs each one to leave the player's position and bomb count ready
 * for the next.
 */
#include "game/tutorial/Tutorial3D.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/items/BattleInventorySystem.h"
#include "game/level/LevelBuilder.h"
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

namespace
{

using engine::SceneObject;
using engine::Vector3;
using State = Tutorial3D::TutorialState;

/// The small test level with the battle guide: markers at the player's bomb pile, on the
/// opponent's ground, and at the player's brick pile.
class TutorialBattleGuide : public ::testing::Test
{
protected:
    static constexpr Vector3 kBombPile{2.4f, 0.0f, -4.6f};
    static constexpr Vector3 kDropPoint{0.0f, 0.0f, 1.5f};
    static constexpr Vector3 kBrickPile{-2.4f, 0.0f, -4.6f};

    // The level is registered before it is loaded, and the load completes over stepped frames, so
    // the scene is looked up by path only after IsDone() reports true. Ten frames are the limit
    // for that.
    TutorialBattleGuide()
    {
        m_Harness.SetFrameDelta(0.02f);
        engine::World& world = m_Harness.GetWorld();
        world.Scenes().CreateScene("Boot").CreateObject("Save").AddComponent<GameFlow::SaveManager>();
        LevelBuilder::Register(world, "levels/test_small", 0);
        engine::AsyncOperation load = world.Scenes().LoadSceneAsync("levels/test_small");
        EXPECT_TRUE(m_Harness.StepUntil([&] { return load.IsDone(); }, 10));
        engine::Scene& battle = *world.Scenes().GetSceneByPath("levels/test_small");
        world.Scenes().SetActiveScene(battle.GetHandle());

        auto bomb = engine::AssetRegistry::Of(world).Load<InventoryItemDataSO>("data/items/Bomb");
        EXPECT_TRUE(bomb) << bomb.Error();
        // The scope stays open to the end of the constructor, so the guide component is added and
        // all six of its fields are filled inside it.
        engine::ConstructionScope scope(world);
        bombPile = &Marker(battle, "bomb pile", kBombPile);
        dropPoint = &Marker(battle, "drop point", kDropPoint);
        brickPile = &Marker(battle, "brick pile", kBrickPile);
        guide = &battle.CreateObject("guide");
        arrow = &battle.CreateObject("arrow", &guide->GetTransform());
        tap = &battle.CreateObject("tap", &guide->GetTransform());
        tap->SetActive(false);
        tutorial = &guide->AddComponent<Tutorial3D>();
        tutorial->m_BombCollectionPoint = bombPile;
        tutorial->m_BombDropPoint = dropPoint;
        tutorial->m_BrickCollectionPoint = brickPile;
        tutorial->m_ArrowGO = arrow;
        tutorial->m_TapTextGO = tap;
        tutorial->m_BombSO = bomb.Value();
    }
    // Markers start inactive, so one that is active later in a test was switched on by the guide.
    static SceneObject& Marker(engine::Scene& scene, const char* name, Vector3 at)
    {
        SceneObject& marker = scene.CreateObject(name);
        marker.GetTransform().SetPosition(at);
        marker.SetActive(false);
        return marker;
    }
    engine::Component& Player() { return *PlayerController::Instance(m_Harness.GetWorld()); }
    int Bombs()
    {
        // Counts by the same item object the guide was given, so test and guide ask about the same
        // stack.
        return Player().GetComponent<BattleInventorySystem>()->GetStackedValue(tutorial->m_BombSO.get());
    }
    // The frames after the move let the guide notice the new position. At 0.02 s a frame, the
    // default 0.1 s is about five frames.
    void MovePlayer(Vector3 to, float seconds = 0.1f)
    {
        Player().GetTransform().SetPosition(to);
        m_Harness.StepSeconds(seconds);
    }

    engine::testing::Harness m_Harness;
    SceneObject* bombPile = nullptr;
    SceneObject* dropPoint = nullptr;
    SceneObject* brickPile = nullptr;
    SceneObject* guide = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* tap = nullptr;
    Tutorial3D* tutorial = nullptr;
};

// One pass through every stage in order. The ASSERT lines guard the states and bomb counts that
// later stages rest on.
TEST_F(TutorialBattleGuide, WalksThePlayerThroughBombingAndRebuilding)
{
    m_Harness.Step();
    ASSERT_EQ(tutorial->m_CurrentTutorialState, State::BombCollection);
    EXPECT_TRUE(bombPile->IsActiveSelf());
    const Vector3 player = Player().GetTransform().GetPosition();
    const Vector3 at = guide->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, player.x);
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FLOAT_EQ(at.z, player.z);
    // The pile is lifted to y = 1, the guide's own height, so the expected direction is level. A
    // dot product of 1 between unit vectors means they point the same way.
    const Vector3 toPile = (Vector3{kBombPile.x, 1.0f, kBombPile.z} - at).Normalized();
    EXPECT_NEAR(Vector3::Dot(guide->GetTransform().Forward(), toPile), 1.0f, 1e-4f) << "points at the pile";

    // A full second instead of the default gives the pile time to hand over bombs. With none
    // carried, the DropBomb stage below would pass at once.
    MovePlayer(kBombPile, 1.0f); // collects bombs meanwhile
    EXPECT_EQ(tutorial->m_CurrentTutorialState, State::GoToBombDropPoint);
    EXPECT_FALSE(bombPile->IsActiveSelf());
    EXPECT_TRUE(dropPoint->IsActiveSelf());
    ASSERT_GT(Bombs(), 0);

    MovePlayer(kDropPoint);
    EXPECT_EQ(tutorial->m_CurrentTutorialState, State::DropBomb);
    EXPECT_TRUE(tap->IsActiveSelf());
    EXPECT_EQ(tap->GetTransform().GetRotation(), engine::Quaternion::Identity());
    EXPECT_FALSE(dropPoint->IsActiveSelf());
    EXPECT_FALSE(arrow->IsActiveSelf());

    engine::InputSystem& input = engine::InputSystem::Of(m_Harness.GetWorld());
    // A tap takes two frames, one down and one up. The limit of ten taps turns a tap that drops
    // nothing into a failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && Bombs() > 0; ++i)
    {
        input.PointerDown(1, {270, 300});
        m_Harness.Step();
        input.PointerUp(1, {270, 300});
        m_Harness.Step();
    }
    ASSERT_EQ(Bombs(), 0);
    // One more frame, so the guide has surely run with the count at zero.
    m_Harness.Step();
    EXPECT_EQ(tutorial->m_CurrentTutorialState, State::BrickCollection);
    EXPECT_FALSE(tap->IsActiveSelf());
    EXPECT_TRUE(arrow->IsActiveSelf());
    EXPECT_EQ(tutorial->m_TargetPoint.Get(), brickPile);

    MovePlayer(kBrickPile);
    EXPECT_EQ(tutorial->m_CurrentTutorialState, State::BuildGround);
    EXPECT_FALSE(brickPile->IsActiveSelf());
    EXPECT_TRUE(dropPoint->IsActiveSelf());

    // Stopping one unit short shows that arrival is judged by distance, not by standing exactly on
    // the marker.
    Player().GetTransform().SetPosition({kDropPoint.x, 0.0f, kDropPoint.z - 1.0f}); // within 1.5 units
    m_Harness.Step();
    EXPECT_EQ(tutorial->m_CurrentTutorialState, State::TutorialDone);
    EXPECT_TRUE(guide->IsActiveSelf());
    // Hiding takes a frame of its own: the step that reaches TutorialDone leaves the guide active,
    // and the next one switches off the marker and the guide.
    m_Harness.Step();
    EXPECT_FALSE(dropPoint->IsActiveSelf());
    EXPECT_FALSE(guide->IsActiveSelf()) << "the guide switched itself off";
}

TEST_F(TutorialBattleGuide, ReachingTheDropPointWithoutABombPointsStraightAtTheBrickPile)
{
    // Index and state are set together before the first frame, so the guide begins at its second
    // stage (index 1) and the player never visits the bomb pile.
    tutorial->m_TutorialIndex = 1;
    tutorial->m_CurrentTutorialState = State::GoToBombDropPoint;
    m_Harness.Step();
    ASSERT_EQ(Bombs(), 0);
    Player().GetTransform().SetPosition(kDropPoint);
    m_Harness.Step(); // reaches the drop point
    ASSERT_EQ(tutorial->m_CurrentTutorialState, State::DropBomb);
    m_Harness.Step(); // nothing carried: the step passes at once
    EXPECT_EQ(tutorial->m_CurrentTutorialState, State::BrickCollection);
    EXPECT_EQ(tutorial->m_TargetPoint.Get(), brickPile);
    EXPECT_FALSE(tap->IsActiveSelf());
}

} // namespace
