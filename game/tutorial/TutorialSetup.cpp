/*
 * Builds the objects of three guides in code and connects them to the components that run them:
 * the upgrade hints of the main menu, the joystick hint of the battle screen and the arrow with
 * its ground rings in the battle. Nothing here runs per frame; each method creates its objects,
 * fills the component's handles and returns the component. The battle guide alone can fail, and
 * then returns null.
 */
#include "game/tutorial/TutorialSetup.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/grid/GridLayout.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/economy/EconomyAssets.h"
#include "game/items/CollectibleArea.h"
#include "game/items/CollectibleAreaManager.h"
#include "game/tutorial/BattleGuideWords.h"
#include "game/tutorial/Tutorial3D.h"
#include "game/tutorial/TutorialManagerMainMenu.h"
#include "game/tutorial/TutorialUI.h"
#include "game/ui/Hud.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UiKit.h"

#include <string>
#include <vector>

namespace
{

using engine::SceneObject;
using GameFlow::UiKit;
using P = GameFlow::UiPalette;

// Above the three 300 × 360 cards of the upgrade panel (30 apart, in the middle of its area):
// the tap hints just clear of the cards' top edge (180), the call above them.
constexpr float kCardX[] = {-330.0f, 0.0f, 330.0f};
// Measured at the centres: a 70 high hint at 223 starts at 188, 8 above the cards, and ends at
// 258; the 80 high call at 305 starts at 265.
constexpr float kHintY = 223.0f;
constexpr float kCallY = 305.0f;
// The guide's words sit on plates of their own, so they read (contrast above 4.5:1) over
// whatever the menu shows behind them.
constexpr engine::Color kCallPlate{0.1f, 0.13f, 0.26f, 0.92f};
constexpr engine::Color kTapPlate{0.08f, 0.42f, 0.16f, 1.0f};

// Makes a ground marker that stays hidden until Tutorial3D reaches its step. It is a scene object
// of its own, not a child of the guide, so it stays put while the guide follows the player. The
// height of `at` is ignored.
SceneObject& Ring(engine::Scene& scene, const char* name, engine::Vector3 at,
                  const std::shared_ptr<engine::Material>& material)
{
    SceneObject& marker = scene.CreateObject(name);
    marker.GetTransform().SetPosition({at.x, 0.02f, at.z});
    marker.GetTransform().SetLocalScale({1.8f, 1.0f, 1.8f});
    marker.AddComponent<engine::MeshRenderer>(engine::MeshId::Ring, material).SetCastShadows(false);
    marker.SetActive(false);
    return marker;
}

// The opponent's tile nearest to `from`: the opponent owns the second half of the visible cells.
engine::Vector3 NearestOpponentCell(const engine::GridLayout& grid, engine::Vector3 from)
{
    // The halves are counted over visible cells, so hidden ones must be left out before the middle
    // is taken.
    std::vector<int> visible;
    for (int i = 0; i < grid.GetCellCount(); ++i)
    {
        if (grid.IsCellVisible(i))
        {
            visible.push_back(i);
        }
    }
    // With no visible cell the loop below does not run and `from` itself is returned.
    engine::Vector3 best = from;
    float bestDistance = -1.0f;
    // Ten visible cells give entries 5 to 9; with seven, the half rounds down and entries 3 to 6
    // are searched, the middle one included.
    for (std::size_t k = visible.size() / 2; k < visible.size(); ++k)
    {
        const engine::Vector3 p = grid.GetCellPosition(visible[k]);
        const float d = (p - from).LengthSquared();
        // A negative distance means nothing has been found yet. The strict comparison keeps the
        // first of two equally near cells.
        if (bestDistance < 0.0f || d < bestDistance)
        {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

TutorialManagerMainMenu& TutorialSetup::AddMainMenuTutorial(GameFlow::MainMenu& menu,
                                                            const EconomyAssets& assets)
{
    SceneObject& screen = menu.GetSceneObject();
    // The guide rides with the cards' area, so it follows them into either form.
    SceneObject* area = menu.m_UpgradeArea.Get();
    SceneObject& guide =
        UiKit::At(area ? *area : screen, "UpgradeTutorial", {0.5f, 0.5f}, {0, 0}, {1000, 380});
    SceneObject& call = UiKit::At(guide, "Call", {0.5f, 0.5f}, {0, kCallY}, {820, 80});
    // The plate takes no raycasts, so it cannot catch taps meant for the controls behind it.
    UiKit::AddImage(call, "Pill", kCallPlate).SetRaycastTarget(false);
    UiKit::AddLabel(call, "SPEND YOUR GOLD ON AN UPGRADE", 42, P::kGold);
    // The component sits on the screen rather than on the guide, because hiding the guide would
    // otherwise disable the component that has to show it again.
    auto& tutorial = screen.AddComponent<TutorialManagerMainMenu>();
    tutorial.m_UpgradeTutorialGO = &guide;
    for (std::size_t i = 0; i < std::size(kCardX); ++i)
    {
        SceneObject& hint =
            UiKit::At(guide, "TapHint" + std::to_string(i), {0.5f, 0.5f}, {kCardX[i], kHintY}, {160, 70});
        UiKit::AddImage(hint, "Pill", kTapPlate).SetRaycastTarget(false);
        UiKit::AddLabel(hint, "TAP", 44, P::kWhite);
        hint.SetActive(false);
        // The order of adding is the order of showing: currentIndex 0 is the left card, 2 the
        // right one.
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

TutorialUI& TutorialSetup::AddJoystickHint(SceneObject& hud)
{
    // Beside the stick wherever the battle screen puts it: in its safe area, over it upright,
    // to its right on its side.
    const auto* screen = hud.GetComponent<GameFlow::Hud>();
    const SceneObject* stick = screen ? screen->m_Joystick.Get() : nullptr;
    const engine::Transform* parent = stick ? stick->GetTransform().GetParent() : nullptr;
    // Without a battle screen component, a stick or a parent of the stick, the hint goes straight
    // under the given object.
    SceneObject& room = parent ? parent->GetSceneObject() : hud;
    // The first placement is for the upright screen, anchored at the bottom middle; the second is
    // for the screen on its side, anchored at the bottom left corner.
    SceneObject& hint = UiKit::At(room, "JoystickHint", {{0.5f, 0.0f}, {0, 520}, {640, 90}},
                                  {{0.0f, 0.0f}, {720, 220}, {640, 90}});
    UiKit::AddImage(hint, "Pill", {0.12f, 0.16f, 0.3f, 0.55f}).SetRaycastTarget(false);
    engine::TextLabel& words =
        UiKit::AddLabel(hint, TutorialUI::TextFor(engine::InputDevice::Pointer), 38, P::kWhite);
    // The loop is a sibling of the hint, not its child, so hiding the hint's object does not hide
    // it; the component reaches it through its own handle.
    SceneObject& loop = UiKit::At(room, "JoystickHintLoop", {{0.5f, 0.0f}, {0, 280}, {380, 380}},
                                  {{0.0f, 0.0f}, {220, 220}, {380, 380}});
    UiKit::AddImage(loop, "Ring", {1.0f, 1.0f, 1.0f, 0.9f}).SetRaycastTarget(false);
    auto& tutorial = hint.AddComponent<TutorialUI>();
    tutorial.InfinityTutorialGO = &loop;
    tutorial.m_HintText = &words;
    return tutorial;
}

Tutorial3D* TutorialSetup::AddBattleGuide(engine::Scene& battle)
{
    const engine::GridLayout* grid = engine::GridLayout::FindIn(battle);
    const CollectibleAreaManager* areas = battle.FindComponent<CollectibleAreaManager>(true);
    const CollectibleArea* area = areas ? areas->m_PlayerCollectibleArea.Get() : nullptr;
    auto bomb = engine::AssetRegistry::Of(battle.GetWorld()).Load<InventoryItemDataSO>("data/items/Bomb");
    // Everything needed is checked before the first object is created, so a battle lacking any of
    // it gets no half-built guide. Callers have to expect the null.
    if (!grid || !area || !area->m_BombCollectionPoint || !area->m_BrickCollectionPoint || !bomb)
    {
        return nullptr;
    }
    // The positions are read once, so the rings do not follow if a pile is moved later.
    const engine::Vector3 bombPile = area->m_BombCollectionPoint->GetTransform().GetPosition();
    const engine::Vector3 brickPile = area->m_BrickCollectionPoint->GetTransform().GetPosition();
    // The arrow, the tap hint and the three rings share this material; a change to it shows on all
    // of them.
    auto glow = engine::MakeMaterial("TutorialMarker", {1.0f, 0.85f, 0.2f, 0.8f});
    glow->blend = engine::BlendMode::Transparent;
    glow->emission = {0.6f, 0.5f, 0.1f, 1.0f};

    SceneObject& guide = battle.CreateObject("BattleGuide");
    SceneObject& arrow = battle.CreateObject("Arrow", &guide.GetTransform());
    arrow.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.1f});
    // The cylinder's long side is its y axis, scaled to 0.9; a quarter turn about x lays it along
    // z, the way the guide faces when it looks at its target.
    arrow.GetTransform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    arrow.GetTransform().SetLocalScale({0.18f, 0.9f, 0.18f});
    arrow.AddComponent<engine::MeshRenderer>(engine::MeshId::Cylinder, glow).SetCastShadows(false);
    SceneObject& tap = battle.CreateObject("Tap", &guide.GetTransform());
    // The guide rides at height 1, so the hint floats at 2.2. The guide turns only about the
    // vertical, which keeps the hint overhead.
    tap.GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    tap.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    tap.AddComponent<engine::MeshRenderer>(engine::MeshId::Particle, glow).SetCastShadows(false);
    tap.SetActive(false);

    auto& tutorial = guide.AddComponent<Tutorial3D>();
    tutorial.m_BombCollectionPoint = &Ring(battle, "BombCollectionMarker", bombPile, glow);
    // The tile is the one nearest to the bomb pile, not to the player, and is chosen once, when
    // the guide is built.
    tutorial.m_BombDropPoint = &Ring(battle, "BombDropMarker", NearestOpponentCell(*grid, bombPile), glow);
    tutorial.m_BrickCollectionPoint = &Ring(battle, "BrickCollectionMarker", brickPile, glow);
    tutorial.m_ArrowGO = &arrow;
    tutorial.m_TapTextGO = &tap;
    tutorial.m_BombSO = bomb.Value();
    // Sharing the guide's object matters: when Tutorial3D switches that object off at the end,
    // this component is disabled too and blanks its line. Its label is left unset here, so its
    // Start looks for it.
    guide.AddComponent<BattleGuideWords>().m_Guide = &tutorial;
    return &tutorial;
}
