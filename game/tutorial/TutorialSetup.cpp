#include "game/tutorial/TutorialSetup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/economy/EconomyAssets.h"
#include "game/tutorial/TutorialManagerMainMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UiKit.h"

#include <string>

namespace
{

using engine::SceneObject;
using GameFlow::UiKit;
using P = GameFlow::UiPalette;

// Above the three 300-unit cards of the upgrade panel (30 apart, centred 60 below the middle).
constexpr float kCardX[] = {-330.0f, 0.0f, 330.0f};
constexpr float kHintY = 170.0f;

} // namespace

TutorialManagerMainMenu& TutorialSetup::AddMainMenuTutorial(GameFlow::MainMenu& menu,
                                                            const EconomyAssets& assets)
{
    SceneObject& screen = menu.GetSceneObject();
    SceneObject& guide = UiKit::At(screen, "UpgradeTutorial", {0.5f, 0.5f}, {0, 0}, {1000, 700});
    UiKit::Text(guide, "Call", {0.5f, 0.5f}, {0, 280}, {900, 80}, "SPEND YOUR GOLD ON AN UPGRADE", 44,
                P::kGold);
    auto& tutorial = screen.AddComponent<TutorialManagerMainMenu>();
    tutorial.m_UpgradeTutorialGO = &guide;
    for (std::size_t i = 0; i < std::size(kCardX); ++i)
    {
        SceneObject& hint =
            UiKit::At(guide, "TapHint" + std::to_string(i), {0.5f, 0.5f}, {kCardX[i], kHintY}, {160, 70});
        UiKit::AddImage(hint, "Pill", P::kGreen).SetRaycastTarget(false);
        UiKit::AddLabel(hint, "TAP", 44, P::kWhite);
        hint.SetActive(false);
        tutorial.m_TapTutorialGOList.emplace_back(&hint);
    }
    guide.SetActive(false);
    tutorial.m_MainMenuDisplayedEventSO = assets.mainMenuDisplayed;
    tutorial.m_GoldUsedEventSO = assets.goldUsed;
    tutorial.m_BombUpgradeEventSO = assets.bombUpgrade;
    tutorial.m_MoveSpeedUpgradeEventSO = assets.speedUpgrade;
    tutorial.m_BrickStackUpgradeEventSO = assets.brickUpgrade;
    return tutorial;
}
