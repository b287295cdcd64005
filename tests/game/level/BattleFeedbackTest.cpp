/*
 * Checks what the battle screen shows during a running match: the carried counts, the numbers that
 * pop up over tiles changing sides, and whether words on plates stay readable. Each test starts
 * with filled spawners and a started match, changes the game through the player, the battle data
 * or a tile's owner, and steps frames so that the interface can follow. Labels are then looked up
 * by object name below the screen, and their text and colour are compared with the component that
 * controls them.
 */
#include "tests/game/GameFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GroundPopUI.h"
#include "game/character/CarriedItemsUI.h"
#include "game/data/BattleDataSO.h"

#include <gtest/gtest.h>

namespace
{

using engine::SceneObject;
using engine::Vector3;

constexpr Vector3 kPlayerBombs{2.4f, 0.0f, -4.6f};
constexpr Vector3 kPlayerBricks{-2.4f, 0.0f, -4.6f};

class BattleFeedback : public gbtest::GameFixture
{
protected:
    void SetUp() override
    {
        Load();
        // The wait comes before the match starts, so there are items to pick up from the first
        // frame of a test.
        StepSeconds(2.5f); // the spawners fill up
        StartMatch();
        Step();
    }
    SceneObject& Screen() { return Ui().GetView<GameFlow::Hud>()->GetSceneObject(); }
    // The battle screen's label named `name`.
    engine::TextLabel& Label(const char* name)
    {
        std::vector<engine::TextLabel*> labels;
        // The last argument includes inactive objects, so a label is found even while it is
        // hidden.
        Screen().GetComponentsInChildren<engine::TextLabel>(labels, true);
        for (engine::TextLabel* label : labels)
        {
            if (label->GetSceneObject().GetName() == name)
            {
                return *label;
            }
        }
        ADD_FAILURE() << "no label " << name;
        return *labels.front();
    }
    std::vector<const engine::TextLabel*> ShownPops()
    {
        std::vector<engine::TextLabel*> labels;
        // Inactive labels are left out here, unlike in the lookup by name, so a pop that has been
        // switched off no longer counts.
        Screen().GetComponentsInChildren<engine::TextLabel>(labels, false);
        std::vector<const engine::TextLabel*> pops;
        for (const engine::TextLabel* label : labels)
        {
            if (label->GetSceneObject().GetName() == "Pop")
            {
                pops.push_back(label);
            }
        }
        return pops;
    }
};

// The battle screen's carried counts follow each pick-up and each drop, against the limits of
// the moment; a full count stands out.
TEST_F(BattleFeedback, TheCarriedCountsFollowPickUpsDropsAndLimits)
{
    engine::TextLabel& bombs = Label("BombCount");
    engine::TextLabel& bricks = Label("BrickCount");
    const CarriedItemsUI& counts = *Screen().GetComponent<CarriedItemsUI>();
    EXPECT_EQ(bombs.GetText(), "0/3");
    EXPECT_EQ(bricks.GetText(), "0/10");
    EXPECT_EQ(bombs.GetColor(), counts.m_Color);

    Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
    EXPECT_EQ(bombs.GetText(), "3/3");
    EXPECT_EQ(bombs.GetColor(), counts.m_FullColor);
    Tap();
    Step();
    EXPECT_EQ(bombs.GetText(), "2/3");
    EXPECT_EQ(bombs.GetColor(), counts.m_Color);

    // With a pick-up about every 0.1 s, 0.35 s yields a few bricks but not the full ten. The exact
    // number depends on frame timing, so the expected text is built from what the character really
    // holds.
    Collect(PlayerCharacter(), kPlayerBricks, 0.35f);
    const int held = PlayerCharacter().Carried(ItemType::BuildMaterial);
    ASSERT_GT(held, 0);
    ASSERT_LT(held, 10);
    EXPECT_EQ(bricks.GetText(), std::to_string(held) + "/10");

    // Nothing is picked up or dropped here: the two bombs stay and only the limit changes, so the
    // label has to react to the data as well.
    Asset<BattleDataSO>("data/battle/PlayerBattleData")->SetMaxCarryInFront(5);
    Step();
    EXPECT_EQ(bombs.GetText(), "2/5") << "an upgrade raises the limit shown";
}

// A tile that changes sides pops over itself: lost tiles close together add up in one pop,
// a won tile has its own, and all of them go after their time.
TEST_F(BattleFeedback, TilesChangingSidesPopWhereTheyAre)
{
    EXPECT_TRUE(ShownPops().empty()) << "laying out the field pops nothing";
    SceneObject& player = Player().GetSceneObject();
    SceneObject& opponent = Opponent().GetSceneObject();
    TileAt(-1.5f, -1.5f).SetOwner(&opponent);
    Step();
    // The second loss comes one frame after the first, while its pop is still shown, so the sum
    // becomes -2 instead of a second -1.
    TileAt(-0.5f, -1.5f).SetOwner(&opponent);
    Step();
    auto pops = ShownPops();
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0]->GetText(), "-2");
    const GroundPopUI& popper = *Screen().GetComponent<GroundPopUI>();
    EXPECT_EQ(pops[0]->GetColor().r, popper.m_LostColor.r);

    TileAt(1.5f, 1.5f).SetOwner(&player);
    // Were this counted as another loss, the first pop would read -3 instead of -2.
    TileAt(-1.5f, -1.5f).SetOwner(&opponent); // already the opponent's: no change of sides
    Step();
    pops = ShownPops();
    ASSERT_EQ(pops.size(), 2u);
    // The pops are compared in the order the search returns them, the older loss before the win.
    EXPECT_EQ(pops[0]->GetText() + " " + pops[1]->GetText(), "-2 +1");

    StepSeconds(GroundPopUI::kLifetime + 0.1f);
    EXPECT_TRUE(ShownPops().empty());
}

// The words the battle screens put on plates of their own read against them (4.5:1 and more)
// whatever lies behind a translucent plate, a full count's colour included.
TEST_F(BattleFeedback, TheWordsOnPlatesReadWhateverLiesBehind)
{
    // The plate is the image on the label's direct parent. A failed ASSERT inside the lambda
    // leaves only the lambda, so the remaining labels are still checked.
    const auto check = [](const engine::TextLabel& label, engine::Color text)
    {
        const engine::Transform* parent = label.GetTransform().GetParent();
        const engine::Image* plate =
            parent ? parent->GetSceneObject().GetComponent<engine::Image>() : nullptr;
        ASSERT_NE(plate, nullptr) << label.GetSceneObject().GetName();
        // Black and white are the two extremes a translucent plate can lie over; the plate's
        // colour is blended over each before the contrast is measured.
        for (const engine::Color behind : {engine::Color::Black(), engine::Color::White()})
        {
            EXPECT_GE(engine::Color::Contrast(text, plate->GetColor().Over(behind)), 4.5f)
                << label.GetSceneObject().GetName();
        }
    };
    for (const char* name : {"LevelNumber", "BombCount", "BrickCount"})
    {
        check(Label(name), Label(name).GetColor());
    }
    // No bombs are carried at this point, so the label does not show the full colour and it has to
    // be passed in.
    check(Label("BombCount"), Screen().GetComponent<CarriedItemsUI>()->m_FullColor);
    // The casts give both screens their common base type, which the braced list needs in order to
    // hold them together.
    for (const GameFlow::View* card :
         {static_cast<const GameFlow::View*>(Ui().GetView<GameFlow::LevelCompleteScreen>()),
          static_cast<const GameFlow::View*>(Ui().GetView<GameFlow::GameoverScreen>())})
    {
        std::vector<engine::TextLabel*> labels;
        // Inactive labels are included because neither card has been opened during this match.
        card->GetSceneObject().GetComponentsInChildren<engine::TextLabel>(labels, true);
        int chips = 0;
        for (const engine::TextLabel* label : labels)
        {
            const std::string& name = label->GetSceneObject().GetName();
            if (name == "PlayerTiles" || name == "OpponentTiles" || name == "Side")
            {
                check(*label, label->GetColor());
                ++chips;
            }
        }
        // Three names are searched but four labels expected, so a name occurs more than once on a
        // card. The count also keeps the loop from passing when it finds nothing.
        EXPECT_EQ(chips, 4) << card->GetSceneObject().GetName();
    }
}

} // namespace
