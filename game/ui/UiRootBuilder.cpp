/*
 * Assembles the UI object tree in one pass: the canvas and its manager first, then two full-size
 * layers, then the screens one after another on the view layer. Each optional decorator runs right
 * after the widgets it receives have been built, so it can add to them while the root is still
 * under construction. RegisterPrefabs wraps the same Build in a prefab, so spawning that prefab
 * repeats the whole sequence with the stored events and decorators.
 */
#include "game/ui/UiRootBuilder.h"

#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuScreenBuilder.h"
#include "game/ui/ScreenKeys.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace GameFlow
{

void UiRootBuilder::Build(engine::SceneObject& root, const ScreenEvents& events,
                          const HudDecorator& decorateHud, const MenuDecorator& decorateMenu,
                          const ResultDecorator& decorateResults)
{
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetScaleMode(engine::CanvasScaleMode::ShorterSide);
    canvas.SetMinimumLongSide(kMinimumLongSide);
    canvas.SetSafeMargin(UiKit::kSafeMargin);
    auto& manager = root.AddComponent<UIManager>();
    root.AddComponent<ScreenKeys>();
    // The manager gets its canvas, root and layers by hand here. The canvas and manager references
    // are used after further AddComponent calls, so components must not move in memory when others
    // are added.
    manager.m_Canvas = &canvas;
    manager.m_Root = &root;
    engine::SceneObject& background = UiKit::Fill(root, "BackgroundLayer");
    engine::SceneObject& views = UiKit::Fill(root, "ViewLayer");
    manager.m_BackgroundLayer = &background;
    manager.m_ViewLayer = &views;

    MenuScreenBuilder::BuildSplash(views);
    MainMenu& menu = MenuScreenBuilder::BuildMainMenu(views, events);
    // Calling an empty std::function throws, so each decorator is tested before use.
    if (decorateMenu)
    {
        decorateMenu(menu);
    }
    MenuScreenBuilder::BuildLevelSelect(views, events);
    const HudWidgets hud = BattleScreenBuilder::BuildHud(views, events);
    if (decorateHud)
    {
        decorateHud(hud);
    }
    ResultWidgets won;
    BattleScreenBuilder::BuildLevelComplete(views, events, &won);
    ResultWidgets lost;
    BattleScreenBuilder::BuildGameover(views, events, &lost);
    // Runs twice, the win card first, once both cards have filled their widget records.
    if (decorateResults)
    {
        decorateResults(won);
        decorateResults(lost);
    }
    BattleScreenBuilder::BuildPause(views, events);
    MenuScreenBuilder::BuildSettings(views);
    MenuScreenBuilder::BuildShop(views);
    MenuScreenBuilder::BuildQuitConfirm(views);
}

void UiRootBuilder::RegisterPrefabs(engine::World& world, const ScreenEvents& events,
                                    HudDecorator decorateHud, MenuDecorator decorateMenu,
                                    ResultDecorator decorateResults)
{
    engine::PrefabLibrary& library = engine::PrefabLibrary::Of(world);
    // Captures copies, because the builder runs after this call has returned and its reference
    // parameters may be gone. Anything a decorator itself refers to must live as long as the
    // registration.
    library.Register("UIRoot", [events, decorateHud, decorateMenu, decorateResults](engine::SceneObject& root)
                     { Build(root, events, decorateHud, decorateMenu, decorateResults); });
    library.Register("LevelSelectButton", &MenuScreenBuilder::BuildLevelButton);
    library.Register("ShopItemButton", &MenuScreenBuilder::BuildShopItem);
}

} // namespace GameFlow
