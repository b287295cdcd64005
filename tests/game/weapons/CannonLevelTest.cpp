#include "tests/game/GameFixture.h"

#include "engine/input/InputSystem.h"
#include "game/weapons/Cannon.h"
#include "game/weapons/CrosshairController.h"

#include <gtest/gtest.h>

namespace
{

// A shipped level with a cannon on the player's base, played as a player would: the mark shows
// on the battle screen, the aiming keys carry it up the field, and the cannon's balls break the
// tile under it.
class WeaponCannonLevel : public gbtest::GameFixture
{
protected:
    void SetUp() override
    {
        Load("levels/level_4", 4);
        StartMatch();
        StepSeconds(1.0f); // the countdown runs: the cannon may fire
    }
    Cannon& TheCannon() { return *Scene().FindComponent<Cannon>(); }
};

TEST_F(WeaponCannonLevel, TheAimKeysCarryTheMarkUpTheFieldAndABallBreaksTheTileUnderIt)
{
    ASSERT_NE(Scene().FindComponent<Cannon>(), nullptr) << "level 4's file puts a cannon on the base";
    CrosshairController* crosshair = CrosshairController::Instance(World());
    ASSERT_NE(crosshair, nullptr);
    ASSERT_TRUE(crosshair->Crosshair()->GetSceneObject().IsActiveInHierarchy()) << "the mark shows";

    const float before = TheCannon().m_TargetPosition.z;
    auto& input = engine::InputSystem::Of(World());
    input.KeyDown(engine::Key::I);
    StepSeconds(0.6f);
    input.KeyUp(engine::Key::I);
    Step(2);
    const engine::Vector3 aimed = TheCannon().m_TargetPosition;
    EXPECT_GT(aimed.z, before + 1.0f) << "I moves the mark, and the aim with it, up the field";

    // Nothing else breaks tiles here: the opponent is held still and the player drops nothing.
    Ground& tile = TileAt(aimed.x, aimed.z);
    ASSERT_EQ(tile.Health(), tile.MaxHealth());
    EXPECT_TRUE(StepUntil([&] { return tile.Health() < tile.MaxHealth(); }, 50 * 4))
        << "a ball landed on the tile under the mark at " << aimed.x << ", " << aimed.z;
    EXPECT_TRUE(StepUntil([&] { return !tile.IsWalkable(); }, 50 * 4)) << "and the next ones break it";
}

} // namespace
