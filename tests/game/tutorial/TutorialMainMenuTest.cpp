/*
 * Checks when the main menu's upgrade guide appears and what moves it from one tap hint to the
 * next. Each test sets level progress and gold, builds the menu with its guide and only then shows
 * it. Shown() condenses the result into a short string that the tests compare after each spend or
 * display.
 */
#include "tests/game/economy/EconomyFixture.h"

#include "game/tutorial/TutorialManagerMainMenu.h"
#include "game/tutorial/TutorialSetup.h"

namespace
{

/// The economy's main menu with the upgrade guide on it.
class TutorialUpgradeGuide : public economy_test::EconomyFixture
{
protected:
    void BuildWithGuide()
    {
        Build();
        engine::ConstructionScope scope(World());
        guide = &TutorialSetup::AddMainMenuTutorial(*menu, assets);
    }
    /// "-" when the guide is hidden, else which hints show ("100").
    std::string Shown() const
    {
        // The guide's own object is asked first, because hints keep their own active flags even
        // under a hidden parent.
        if (!guide->m_UpgradeTutorialGO->IsActiveSelf())
        {
            return "-";
        }
        std::string s;
        for (const auto& hint : guide->m_TapTutorialGOList)
        {
            s += hint->IsActiveSelf() ? '1' : '0';
        }
        return s;
    }
    TutorialManagerMainMenu* guide = nullptr;
};

TEST_F(TutorialUpgradeGuide, AfterTheFirstWinEachSpendMovesTheHintOnUntilTheGuideHides)
{
    Put("LevelProgress", 1);
    Put("Currency", 150);
    BuildWithGuide();
    ShowMenu();
    // The first display's notice arrives before the guide has started: only its start counts.
    EXPECT_EQ(Shown(), "100");
    // Buying a card spends gold, so it moves the hint on just as the plain ReduceGold calls below
    // do.
    Card(EconomySetup::kBombUpgradeName).OnUpgradeButtonClicked();
    EXPECT_EQ(Shown(), "010");
    wallet->ReduceGold(10);
    EXPECT_EQ(Shown(), "001");
    wallet->ReduceGold(10);
    EXPECT_EQ(Shown(), "-") << "past the last hint";
}

TEST_F(TutorialUpgradeGuide, EveryLaterDisplayThatPassesTheTestMovesItOnToo)
{
    Put("LevelProgress", 1);
    Put("Currency", 500);
    BuildWithGuide();
    ShowMenu();
    ASSERT_EQ(Shown(), "100");
    // Nothing is spent here: showing the menu a second time is enough to move from the first hint
    // to the second.
    LeaveMenu();
    ShowMenu();
    EXPECT_EQ(Shown(), "010");
}

struct HiddenCase
{
    std::string name;
    std::int32_t progress;
    std::int32_t gold;
};

class TutorialUpgradeGuideHidden : public TutorialUpgradeGuide,
                                   public ::testing::WithParamInterface<HiddenCase>
{
};

TEST_P(TutorialUpgradeGuideHidden, StaysHidden)
{
    Put("LevelProgress", GetParam().progress);
    Put("Currency", GetParam().gold);
    BuildWithGuide();
    ShowMenu();
    EXPECT_EQ(Shown(), "-");
    EXPECT_EQ(guide->currentIndex, -1);
}

// Each row breaks one condition and keeps the other. 150 gold passes at progress 1 while exactly
// 100 does not, and progress 0 or 2 fails even with enough gold.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialUpgradeGuideHidden,
                         ::testing::Values(HiddenCase{"exactly_100_gold", 1, 100},
                                           HiddenCase{"progress_2", 2, 150},
                                           HiddenCase{"before_the_first_win", 0, 999}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TutorialUpgradeGuide, WithoutASaveManagerNothingIsShown)
{
    Put("LevelProgress", 1);
    Put("Currency", 150);
    BuildWithGuide();
    World().Destroy(save->GetSceneObject());
    m_Harness.Step();
    ShowMenu();
    EXPECT_EQ(Shown(), "-");
    // Calls the notice directly as well, so the missing save manager is met even if showing the
    // menu did not send it.
    guide->OnMainMenuDisplayed();
    EXPECT_EQ(guide->currentIndex, -1);
}

} // namespace
