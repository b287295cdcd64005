// The player's drop action: a tap on the field, Space and the pad's A each drop one carried
// bomb through the same action; a menu over the battle takes the keys first.
#include "tests/game/GameFixture.h"

#include "game/data/InventoryItemDataSO.h"
#include "game/ui/PauseMenu.h"

#include <gtest/gtest.h>

namespace
{

using engine::Key;

constexpr engine::Vector3 kPlayerBombs{2.4f, 0.0f, -4.6f};
constexpr engine::Vector3 kFront{-0.5f, 0.0f, -0.5f};

class PlayerDrop : public gbtest::GameFixture
{
protected:
    void SetUp() override
    {
        Load();
        StartMatch();
        bomb = Asset<InventoryItemDataSO>("data/items/Bomb");
        Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
        Teleport(PlayerCharacter(), kFront);
        Step();
    }
    int Bombs() { return Inventory(Player()).GetStackedValue(bomb.get()); }

    std::shared_ptr<InventoryItemDataSO> bomb;
};

TEST_F(PlayerDrop, TapSpaceAndPadADropOneBombEach)
{
    const int carried = Bombs();
    ASSERT_GE(carried, 3);
    Tap();
    EXPECT_EQ(Bombs(), carried - 1) << "a tap on the field";
    PressKey(Key::Space, 2);
    EXPECT_EQ(Bombs(), carried - 2) << "Space";
    PressKey(Key::PadA, 2);
    EXPECT_EQ(Bombs(), carried - 3) << "the pad's A";
}

// Over the pause menu Space presses the focused button (resume), never drops a bomb, neither
// then nor in the frame the battle comes back.
TEST_F(PlayerDrop, SpaceOnAMenuOverTheBattleIsTheMenus)
{
    const int carried = Bombs();
    Ui().Show<GameFlow::PauseMenu>(true);
    Step();
    PressKey(Key::Space, 4);
    EXPECT_EQ(Bombs(), carried);
}

} // namespace
