#include "tests/game/GameFixture.h"

#include "engine/ui/RectTransform.h"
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
        StepSeconds(2.5f); // the spawners fill up
    }
    // A label of its own under the battle screen, as the screen's builder makes them.
    engine::TextLabel& Label(SceneObject& parent, const char* name)
    {
        engine::ConstructionScope scope(World());
        SceneObject& object = parent.GetScene().CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        object.AddComponent<engine::RectTransform>();
        return object.AddComponent<engine::TextLabel>();
    }
    SceneObject& Screen() { return Ui().GetView<GameFlow::Hud>()->GetSceneObject(); }
};

// The carried counts follow each pick-up and each drop, against the limits of the moment.
TEST_F(BattleFeedback, TheCarriedCountsFollowPickUpsDropsAndLimits)
{
    engine::TextLabel& bombs = Label(Screen(), "Bombs");
    engine::TextLabel& bricks = Label(Screen(), "Bricks");
    CarriedItemsUI* counts = nullptr;
    {
        engine::ConstructionScope scope(World());
        counts = &Screen().AddComponent<CarriedItemsUI>();
        counts->m_BombText = &bombs;
        counts->m_BrickText = &bricks;
    }
    StartMatch();
    Step();
    EXPECT_EQ(bombs.GetText(), "0/3");
    EXPECT_EQ(bricks.GetText(), "0/10");
    EXPECT_EQ(bombs.GetColor(), counts->m_Color);

    Collect(PlayerCharacter(), kPlayerBombs, 1.0f);
    EXPECT_EQ(bombs.GetText(), "3/3");
    EXPECT_EQ(bombs.GetColor(), counts->m_FullColor) << "a full count stands out";
    Tap();
    Step();
    EXPECT_EQ(bombs.GetText(), "2/3");
    EXPECT_EQ(bombs.GetColor(), counts->m_Color);

    Collect(PlayerCharacter(), kPlayerBricks, 0.35f);
    const int held = PlayerCharacter().Carried(ItemType::BuildMaterial);
    ASSERT_GT(held, 0);
    ASSERT_LT(held, 10);
    EXPECT_EQ(bricks.GetText(), std::to_string(held) + "/10");

    Asset<BattleDataSO>("data/battle/PlayerBattleData")->SetMaxCarryInFront(5);
    Step();
    EXPECT_EQ(bombs.GetText(), "2/5") << "an upgrade raises the limit shown";
}

// A tile that changes sides pops over itself: lost tiles close together add up in one pop,
// a won tile has its own, and all of them go after their time.
TEST_F(BattleFeedback, TilesChangingSidesPopWhereTheyAre)
{
    std::vector<engine::TextLabel*> labels;
    GroundPopUI* pops = nullptr;
    {
        engine::ConstructionScope scope(World());
        for (const char* name : {"Pop0", "Pop1", "Pop2"})
        {
            labels.push_back(&Label(Screen(), name));
        }
        pops = &Screen().AddComponent<GroundPopUI>();
        pops->m_Layer = Screen().GetComponent<engine::RectTransform>();
        for (engine::TextLabel* label : labels)
        {
            pops->m_Labels.emplace_back(label);
        }
    }
    StartMatch();
    Step();
    EXPECT_EQ(pops->ActiveCount(), 0) << "laying out the field pops nothing";

    SceneObject& player = Player().GetSceneObject();
    SceneObject& opponent = Opponent().GetSceneObject();
    TileAt(-1.5f, -1.5f).SetOwner(&opponent);
    Step();
    TileAt(-0.5f, -1.5f).SetOwner(&opponent);
    Step();
    ASSERT_EQ(pops->ActiveCount(), 1);
    EXPECT_EQ(labels[0]->GetText(), "-2");
    EXPECT_TRUE(labels[0]->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(labels[0]->GetColor().r, pops->m_LostColor.r);

    TileAt(1.5f, 1.5f).SetOwner(&player);
    TileAt(-1.5f, -1.5f).SetOwner(&opponent); // already the opponent's: no change of sides
    Step();
    ASSERT_EQ(pops->ActiveCount(), 2);
    EXPECT_EQ(labels[1]->GetText(), "+1");

    StepSeconds(GroundPopUI::kLifetime + 0.1f);
    EXPECT_EQ(pops->ActiveCount(), 0);
    for (engine::TextLabel* label : labels)
    {
        EXPECT_FALSE(label->GetSceneObject().IsActiveSelf()) << label->GetSceneObject().GetName();
    }
}

} // namespace
