/*
 * Boots the shipped game and checks that each guide sits on the screen or level meant to carry it.
 * The test plays the first level, goes back through the level-complete screen to the menu and then
 * enters the second level to see that it has no battle guide.
 */
#include "tests/game/GameFixture.h"

#include "engine/scene/SceneManager.h"
#include "engine/testing/TempDirectory.h"
#include "game/tutorial/Tutorial3D.h"
#include "game/tutorial/TutorialManagerMainMenu.h"
#include "game/tutorial/TutorialUI.h"

namespace
{

using namespace GameFlow;

// rfind with position 0 matches only at the start of the path, so "levels/level_0" counts and
// "ui/levels/x" does not. The search ends at the first level scene, and the result is null if that
// scene has no guide.
Tutorial3D* GuideOfLoadedLevel(engine::World& world)
{
    for (const auto& scene : world.Scenes().GetLoadedScenes())
    {
        if (scene->GetPath().rfind("levels/", 0) == 0)
        {
            return scene->FindComponent<Tutorial3D>(true);
        }
    }
    return nullptr;
}

// The shipped game places its guides: the upgrade guide on the main menu, the joystick hint on
// the battle screen, and the battle guide in the first level only.
class TutorialPlacement : public gbtest::GameFixture
{
};

TEST_F(TutorialPlacement, TheShippedGameCarriesItsGuidesWhereTheyBelong)
{
    BootGame(data.Path());
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_NE(Current<MainMenu>()->GetComponent<TutorialManagerMainMenu>(), nullptr);
    EXPECT_NE(Ui().GetView<Hud>()->GetComponentInChildren<TutorialUI>(true), nullptr);

    Play(0);
    Tutorial3D* guide = GuideOfLoadedLevel(World());
    ASSERT_NE(guide, nullptr) << "the first level teaches";
    EXPECT_EQ(guide->m_CurrentTutorialState, Tutorial3D::TutorialState::BombCollection);
    EXPECT_TRUE(guide->m_BombCollectionPoint->IsActiveSelf()) << "the bomb pile is marked";
    EXPECT_NE(guide->m_Player.Get(), nullptr) << "it found the player";
    TimeOver();
    ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
    ASSERT_TRUE(Press(Current<LevelCompleteScreen>()->m_NextButton));
    ASSERT_TRUE(WaitFor<MainMenu>());

    Play(1);
    EXPECT_EQ(GuideOfLoadedLevel(World()), nullptr) << "later levels do not";
}

} // namespace
