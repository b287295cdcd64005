#include "tests/game/GameFixture.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/SeasonRecord.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace GameFlow;

class FlowSeason : public gbtest::GameFixture
{
protected:
    FlowSeason() { BootGame(); }
    void SetUp() override { ASSERT_TRUE(WaitFor<MainMenu>()); }

    // Plays level `level` from the level select (the progress set to it first) and wins it.
    LevelCompleteScreen& WinLevel(int level)
    {
        Save().SetLevelProgress(level);
        Play(level);
        Match().Win();
        EXPECT_TRUE(WaitFor<LevelCompleteScreen>());
        return *Current<LevelCompleteScreen>();
    }
    engine::KeyValueStore& Store() { return engine::StoreService::Of(World()).Store(); }
};

// The first win of the last level ends the season: a card with the season's stars covers the
// win screen and its button moves on to the loop as NEXT would; a second win of it shows none.
TEST_F(FlowSeason, TheFirstWinOfTheLastLevelShowsTheSeasonsStarsOnce)
{
    const int last = Sequence().LevelCount() - 1;
    ASSERT_TRUE(Store().SetString(SeasonRecord::kLevelStars, R"({"stars": [3, 2]})"));
    LevelCompleteScreen& won = WinLevel(last);
    ASSERT_TRUE(won.IsSeasonCardShown());
    EXPECT_EQ(Sequence().LastWinStars(), 1) << "an even field: one star";
    const int total = 3 + 2 + 1;
    EXPECT_EQ(won.m_SeasonStarsText->GetText(),
              std::to_string(total) + " of " + std::to_string(3 * Sequence().LevelCount()) + " stars");
    EXPECT_EQ(Store().GetInt(SeasonRecord::kSeasonComplete, 0), 1);
    EXPECT_EQ(won.BackButton(), won.m_SeasonButton.Get()) << "Esc puts the card away";
    ASSERT_TRUE(Press(won.m_SeasonButton));
    ASSERT_TRUE(WaitFor<MainMenu>()) << "one press moves on";
    EXPECT_EQ(Save().LevelProgress(), Sequence().m_LoopLevelIndex) << "the loop goes on as before";

    LevelCompleteScreen& again = WinLevel(last);
    EXPECT_FALSE(again.IsSeasonCardShown()) << "the season ends once";
    ASSERT_TRUE(Press(again.m_NextButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
}

TEST_F(FlowSeason, AWinKeepsTheStarsItsCardShows)
{
    LevelCompleteScreen& won = WinLevel(0);
    EXPECT_FALSE(won.IsSeasonCardShown());
    EXPECT_EQ(Match().LastResult().Stars(), 1);
    EXPECT_EQ(Sequence().LevelStars(0), 1);
    EXPECT_EQ(Sequence().TotalStars(), 1);
}

// Eight levels a page, opened on the page of the saved progress; the page buttons turn the
// pages and hide at the ends, and the levels with a cannon in their file carry its mark.
TEST_F(FlowSeason, TheLevelSelectTurnsItsPagesAndMarksTheCannonLevels)
{
    Save().SetLevelProgress(13);
    ASSERT_TRUE(Press(Current<MainMenu>()->m_StartButton));
    ASSERT_TRUE(WaitFor<LevelSelectionScreen>());
    Step();
    LevelSelectionScreen& select = *Current<LevelSelectionScreen>();
    const int count = Sequence().LevelCount();
    ASSERT_EQ(static_cast<int>(select.Buttons().size()), count);
    EXPECT_EQ(select.PageCount(), (count + 7) / 8);
    EXPECT_EQ(select.Page(), 1) << "level 13 is on the second page";
    auto shown = [&]
    {
        std::vector<int> levels;
        for (const auto& button : select.Buttons())
        {
            if (button->GetSceneObject().IsActiveInHierarchy())
            {
                levels.push_back(button->Index());
            }
        }
        return levels;
    };
    EXPECT_EQ(shown(), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
    ASSERT_TRUE(Press(select.m_PreviousPageButton));
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(select.m_PreviousPageButton->GetSceneObject().IsActiveSelf()) << "no page before the first";
    engine::FocusNavigator& focus = engine::FocusNavigator::Of(World());
    ASSERT_TRUE(focus.Focus(*static_cast<engine::Selectable*>(select.m_NextPageButton->m_Button.Get())));
    for (int page = 1; page < select.PageCount(); ++page)
    {
        ASSERT_TRUE(Press(select.m_NextPageButton));
    }
    EXPECT_EQ(focus.GetFocused(), static_cast<engine::Selectable*>(select.m_PreviousPageButton->m_Button.Get()))
        << "the keys' focus moves to the page button still shown";
    EXPECT_EQ(shown().back(), count - 1);
    EXPECT_FALSE(select.m_NextPageButton->GetSceneObject().IsActiveSelf()) << "no page after the last";
    EXPECT_EQ(select.m_PageText->GetText(), std::to_string(select.PageCount()) + " / " +
                                                std::to_string(select.PageCount()));

    int marked = 0;
    for (int i = 0; i < count; ++i)
    {
        const bool cannon = Sequence().LevelHasCannon(i);
        EXPECT_EQ(select.Buttons()[static_cast<std::size_t>(i)]->HasCannonMark(), cannon) << "level " << i;
        marked += cannon ? 1 : 0;
    }
    EXPECT_GE(marked, 6);
    EXPECT_TRUE(Sequence().LevelHasCannon(4)) << "level 4's file has a cannon";
    EXPECT_FALSE(Sequence().LevelHasCannon(0));
}

struct StarsCase
{
    const char* name;
    const char* stored; // "LevelStars" as stored (nullptr: none)
    int index;          // the level won
    int stars;          // its stars this time
    std::vector<int> after;
    bool warned;
};

class FlowSeasonRecord : public ::testing::TestWithParam<StarsCase>
{
};

// Four levels; a win keeps each level's best, and what the store holds that cannot be used
// reads as no stars with a warning, the rest of the win stored as always.
TEST_P(FlowSeasonRecord, StagesTheBestStarsOfEachLevel)
{
    const StarsCase& c = GetParam();
    engine::testing::Harness harness;
    engine::MemoryStore store;
    if (c.stored)
    {
        ASSERT_TRUE(store.SetString(SeasonRecord::kLevelStars, c.stored));
    }
    engine::LogCapture capture(harness.GetWorld().GetLog());
    engine::StoreBatch batch;
    const SeasonRecord::Win win =
        SeasonRecord::StageWin(store, harness.GetWorld().GetLog(), batch, c.index, 4, c.stars);
    ASSERT_TRUE(store.Apply(batch));
    EXPECT_EQ(SeasonRecord::ReadStars(store, 4, harness.GetWorld().GetLog()), c.after);
    int total = 0;
    for (const int s : c.after)
    {
        total += s;
    }
    EXPECT_EQ(win.totalStars, total);
    EXPECT_EQ(win.seasonComplete, c.index == 3);
    EXPECT_EQ(capture.Contains(engine::LogLevel::Warning, "LevelStars"), c.warned);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowSeasonRecord,
    ::testing::Values(StarsCase{"first_win", nullptr, 1, 2, {0, 2, 0, 0}, false},
                      StarsCase{"a_worse_win_keeps_the_best", R"({"stars": [3, 1, 0, 0]})", 0, 1, {3, 1, 0, 0}, false},
                      StarsCase{"a_better_win_raises_it", R"({"stars": [1, 1, 0, 0]})", 0, 3, {3, 1, 0, 0}, false},
                      StarsCase{"the_last_level_ends_the_season", R"({"stars": [3, 3, 3]})", 3, 2, {3, 3, 3, 2}, false},
                      StarsCase{"damaged_text", "{stars: [", 2, 3, {0, 0, 3, 0}, true},
                      StarsCase{"out_of_range_and_too_many", R"({"stars": [9, -1, 2, 0, 3]})", 1, 1, {3, 1, 2, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
