/*
 * Checks that the battle HUD shows what it is told: the progress bar follows notices on a shared
 * channel, and the level number is written after a delay. The fixture builds the plain widgets
 * first and then adds the two components inside a construction scope, so they are wired before
 * they start. For the bar, a test creates a FixedLedger with chosen figures and raises the channel
 * with that ledger's object; the bar reads share, count and colour through IBattleProgressModel.
 * For the level number, simulated time is stepped to either side of the delay.
 */
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/BattleProgressBarUI.h"
#include "game/battle/IBattleProgressModel.h"
#include "game/battle/LevelNumberUI.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using engine::SceneObject;

class FixedLedger : public engine::Component, public IBattleProgressModel
{
public:
    float GetBattleProgressValue() const override
    {
        return static_cast<float>(count) / static_cast<float>(total);
    }
    std::int32_t GetPlayerGroundCount() const override { return count; }
    engine::Color GetPlayerColor() const override { return color; }
    std::int32_t count = 0;
    // Starts at 1 so that a ledger with nothing set reports 0 / 1 = 0 instead of dividing by zero.
    std::int32_t total = 1;
    engine::Color color;
};

class BattleHud : public ::testing::Test
{
protected:
    BattleHud()
    {
        SceneObject& hud = Scene().CreateObject("hud");
        hud.AddComponent<engine::Canvas>();
        SceneObject& bar = Scene().CreateObject("bar", &hud.GetTransform());
        bar.AddComponent<engine::RectTransform>();
        slider = &bar.AddComponent<engine::Slider>();
        SceneObject& fillObject = Scene().CreateObject("fill", &bar.GetTransform());
        fillObject.AddComponent<engine::RectTransform>();
        fill = &fillObject.AddComponent<engine::Image>();
        SceneObject& countObject = Scene().CreateObject("count", &hud.GetTransform());
        countObject.AddComponent<engine::RectTransform>();
        count = &countObject.AddComponent<engine::TextLabel>();
        SceneObject& numberObject = Scene().CreateObject("number", &hud.GetTransform());
        numberObject.AddComponent<engine::RectTransform>();
        number = &numberObject.AddComponent<engine::TextLabel>();

        // From here to the end of the constructor, starting is held back, so the bar subscribes
        // only once its channel and widgets are assigned.
        engine::ConstructionScope scope(m_Harness.GetWorld());
        progressBar = &bar.AddComponent<BattleProgressBarUI>();
        progressBar->m_Slider = slider;
        progressBar->m_FillImage = fill;
        progressBar->m_PlayerGroundCountText = count;
        progressBar->m_BattleProgressUpdateEventSO = progress;
        levelNumber = &numberObject.AddComponent<LevelNumberUI>();
        levelNumber->m_LevelNumberTextMesh = number;
    }
    engine::Scene& Scene() { return m_Harness.GetScene(); }
    // Adds a new scene object on every call, so one test can hold several ledgers. The scene owns
    // them; the returned reference is for raising and tagging.
    FixedLedger& Ledger(std::int32_t tiles, std::int32_t total, engine::Color color)
    {
        auto& ledger = Scene().CreateObject("side").AddComponent<FixedLedger>();
        ledger.count = tiles;
        ledger.total = total;
        ledger.color = color;
        return ledger;
    }

    engine::testing::Harness m_Harness;
    std::shared_ptr<SceneObjectEventChannelSO> progress = std::make_shared<SceneObjectEventChannelSO>();
    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    engine::TextLabel* count = nullptr;
    engine::TextLabel* number = nullptr;
    BattleProgressBarUI* progressBar = nullptr;
    LevelNumberUI* levelNumber = nullptr;
};

TEST_F(BattleHud, TheProgressBarShowsTheAnnouncedLedger)
{
    const engine::Color red{1, 0, 0, 1};
    FixedLedger& ledger = Ledger(10, 24, red);
    progress->RaiseEvent(&ledger.GetSceneObject());
    EXPECT_NEAR(slider->GetValue(), 10.0f / 24.0f, 1e-6f);
    EXPECT_EQ(fill->GetColor(), red);
    EXPECT_EQ(count->GetText(), "10");

    // Two kinds of empty payload: an object that has no progress model, and no object at all. The
    // label must keep the 10 from the earlier notice.
    progress->RaiseEvent(&Scene().CreateObject("not a ledger"));
    progress->RaiseEvent(nullptr);
    EXPECT_EQ(count->GetText(), "10") << "payloads without a ledger change nothing";
}

// Both ledgers raise the one channel: a bar following the player's side keeps the player's
// share whatever the opponent's ledger announces, and a second one following the opponent
// shows the other side on its own widgets.
TEST_F(BattleHud, BarsFollowingOneSideIgnoreTheOtherSidesNotices)
{
    const engine::Color blue{0, 0, 1, 1};
    const engine::Color red{1, 0, 0, 1};
    // Set after the bar was wired and started, so the choice has to take effect on notices that
    // come later.
    progressBar->m_Follow = BattleProgressBarUI::Follow::PlayerSide;
    SceneObject& back = Scene().CreateObject("back");
    back.AddComponent<engine::RectTransform>();
    auto& backImage = back.AddComponent<engine::Image>();
    auto& opponentCount = back.AddComponent<engine::TextLabel>();
    {
        engine::ConstructionScope scope(m_Harness.GetWorld()); // wires the bar before it subscribes
        // This bar gets no slider, so it must cope with m_Slider left unset and still update its
        // image and text.
        auto& opponentBar = back.AddComponent<BattleProgressBarUI>();
        opponentBar.m_FillImage = &backImage;
        opponentBar.m_PlayerGroundCountText = &opponentCount;
        opponentBar.m_BattleProgressUpdateEventSO = progress;
        opponentBar.m_Follow = BattleProgressBarUI::Follow::OpponentSide;
    }

    FixedLedger& player = Ledger(14, 24, blue);
    // The tag is what marks the player's side; the opponent's object is left without it.
    player.GetSceneObject().SetTag("Player");
    FixedLedger& opponent = Ledger(10, 24, red);
    // The opponent is announced last on purpose: a bar that ignored m_Follow would end up showing
    // 10 and red instead of 14 and blue.
    progress->RaiseEvent(&player.GetSceneObject());
    progress->RaiseEvent(&opponent.GetSceneObject());
    EXPECT_NEAR(slider->GetValue(), 14.0f / 24.0f, 1e-6f) << "the opponent's notice came last";
    EXPECT_EQ(fill->GetColor(), blue);
    EXPECT_EQ(count->GetText(), "14");
    EXPECT_EQ(backImage.GetColor(), red);
    EXPECT_EQ(opponentCount.GetText(), "10");
}

TEST_F(BattleHud, TheSliderClampsAShareOutsideItsRange)
{
    // The share is 18 / 24 = 0.75, above the upper limit of 0.5, so the slider stops at 0.5. The
    // text shows the tile count, which is not clamped.
    slider->SetRange(0.0f, 0.5f);
    FixedLedger& ledger = Ledger(18, 24, engine::Color::White());
    progress->RaiseEvent(&ledger.GetSceneObject());
    EXPECT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(count->GetText(), "18");
}

TEST_F(BattleHud, ADisabledBarIgnoresTheChannel)
{
    progressBar->SetEnabled(false);
    FixedLedger& ledger = Ledger(3, 4, engine::Color::White());
    progress->RaiseEvent(&ledger.GetSceneObject());
    EXPECT_EQ(count->GetText(), "");
}

TEST_F(BattleHud, TheLevelNumberIsWrittenATenthOfASecondAfterEachEnabling)
{
    auto& save = Scene().CreateObject("save").AddComponent<GameFlow::SaveManager>();
    save.SetDummyLevelNumber(7);
    // Frames of 0.01 s are fine enough to look just before and just after the 0.1 s delay: the
    // label is still empty after 0.095 s and filled after 0.105 s.
    m_Harness.SetFrameDelta(0.01f);
    levelNumber->SetEnabled(false);
    levelNumber->SetEnabled(true);
    m_Harness.StepSeconds(0.095f);
    EXPECT_EQ(number->GetText(), "");
    m_Harness.StepSeconds(0.01f);
    EXPECT_EQ(number->GetText(), "Level 7");

    // Twice in quick succession: two writes, each 0.1 s after its enabling.
    levelNumber->SetEnabled(false);
    levelNumber->SetEnabled(true);
    m_Harness.StepSeconds(0.05f);
    // Disabling does not cancel the write already pending. Counted from the first enabling, one
    // write is due at 0.1 s and the other, started at 0.05 s, at 0.15 s.
    levelNumber->SetEnabled(false);
    levelNumber->SetEnabled(true);
    // Changed after both enablings, so seeing 8 at 0.105 s and then 9 at 0.155 s shows that the
    // number is read when it is written, not when the wait begins.
    save.SetDummyLevelNumber(8);
    m_Harness.StepSeconds(0.055f);
    EXPECT_EQ(number->GetText(), "Level 8") << "the first write";
    save.SetDummyLevelNumber(9);
    m_Harness.StepSeconds(0.05f);
    EXPECT_EQ(number->GetText(), "Level 9") << "the second write";
}

TEST_F(BattleHud, WithoutASaveManagerTheLevelNumberIsLeftAlone)
{
    // A recognisable text is put in first, so that any write, even of an empty string, would show.
    // The 0.5 s step is well past the delay.
    number->SetText("Level ?");
    m_Harness.StepSeconds(0.5f);
    EXPECT_EQ(number->GetText(), "Level ?");
}

} // namespace
