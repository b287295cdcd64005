/*
 * Measures the shipped main menu's upgrade guide for legibility and layout at an upright and a
 * sideways display size. The guide and all its hints are switched on together, then each label's
 * contrast with its parent plate is computed and each hint's screen rectangle is tested against
 * the upgrade cards.
 */
#include "tests/game/GameFixture.h"

#include "engine/scene/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "game/tutorial/TutorialManagerMainMenu.h"

#include <gtest/gtest.h>

namespace
{

using namespace GameFlow;

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a
// spanning x 0 to 100 and b starting at 100, b.x < a.x + a.width is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The upgrade guide's words read against their own plates whatever the menu shows behind them
// (the plates' colour laid over black and over white), and no tap hint covers a card, upright
// or on its side.
class TutorialReadability : public gbtest::GameFixture, public ::testing::WithParamInterface<engine::Vector2>
{
};

TEST_P(TutorialReadability, TheUpgradeGuideReadsAndLeavesTheCardsFree)
{
    BootGame();
    ASSERT_TRUE(WaitFor<MainMenu>());
    engine::Display::Of(World()).SetSize(GetParam().x, GetParam().y);
    const auto& tutorial = *Current<MainMenu>()->GetComponent<TutorialManagerMainMenu>();
    engine::SceneObject& guide = *tutorial.m_UpgradeTutorialGO;
    // Forced on whatever the saved progress says, since the label search below is asked for active
    // objects only.
    guide.SetActive(true);
    for (const auto& hint : tutorial.m_TapTutorialGOList)
    {
        hint->SetActive(true);
    }

    std::vector<engine::TextLabel*> words;
    guide.GetComponentsInChildren<engine::TextLabel>(words, false);
    // One label belongs to the guide itself and one to each hint, so a hint without words fails
    // here.
    ASSERT_EQ(words.size(), 1 + tutorial.m_TapTutorialGOList.size());
    for (const engine::TextLabel* label : words)
    {
        const engine::Transform* plateObject = label->GetTransform().GetParent();
        const engine::Image* plate =
            plateObject ? plateObject->GetSceneObject().GetComponent<engine::Image>() : nullptr;
        ASSERT_NE(plate, nullptr) << label->GetText() << " has no plate";
        for (const engine::Color behind : {engine::Color::Black(), engine::Color::White()})
        {
            // Contrast is taken against the blended colour, so a plate that is too transparent
            // fails on one of the backdrops even if its own colour would pass.
            EXPECT_GE(engine::Color::Contrast(label->GetColor(), plate->GetColor().Over(behind)), 4.5f)
                << label->GetText();
        }
    }

    std::vector<UpgradeButtonUI*> cards;
    Current<MainMenu>()->GetSceneObject().GetComponentsInChildren<UpgradeButtonUI>(cards, false);
    ASSERT_EQ(cards.size(), 3u);
    for (const auto& hint : tutorial.m_TapTutorialGOList)
    {
        const engine::Rect tap = hint->GetComponent<engine::RectTransform>()->GetScreenRect();
        for (const UpgradeButtonUI* card : cards)
        {
            EXPECT_FALSE(Overlap(tap, card->GetComponent<engine::RectTransform>()->GetScreenRect()))
                << hint->GetName() << " covers " << card->m_UpgradeNameText;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialReadability,
                         ::testing::Values(engine::Vector2{540, 960}, engine::Vector2{1280, 720}));

} // namespace
