#pragma once

#include "game/ui/ScreenEvents.h"

namespace engine
{
class SceneObject;
} // namespace engine

namespace GameFlow
{

class LevelSelectionScreen;
class MainMenu;
class QuitConfirm;
class SettingsMenu;
class ShopView;
class SplashScreen;

/// Builds the menu screens as widget data under a view layer: splash, main menu, level select
/// and the settings, shop and quit popups, each in its portrait and landscape form. Call
/// inside a ConstructionScope. Ownership: nothing; the screens belong to the layer's scene.
class MenuScreenBuilder
{
public:
    /// Title, tag line and loading bar on a sky backdrop.
    static SplashScreen& BuildSplash(engine::SceneObject& layer);
    /// Title, gold, level number, upgrade panel, the big play button, shop, settings and quit.
    static MainMenu& BuildMainMenu(engine::SceneObject& layer, const ScreenEvents& events);
    /// A grid of level buttons (made from the "LevelSelectButton" prefab), play and back.
    static LevelSelectionScreen& BuildLevelSelect(engine::SceneObject& layer, const ScreenEvents& events);
    /// Music, effect and fullscreen switches, volume and graphics sliders, done.
    static SettingsMenu& BuildSettings(engine::SceneObject& layer);
    /// The shop card: the gold, a grid of offer cards (made from the "ShopItemButton" prefab),
    /// a message line and back.
    static ShopView& BuildShop(engine::SceneObject& layer);
    /// Quit or cancel, over the main menu.
    static QuitConfirm& BuildQuitConfirm(engine::SceneObject& layer);
    /// Builds one offer's card on `root` (the "ShopItemButton" prefab's factory).
    static void BuildShopItem(engine::SceneObject& root);
    /// Builds one level button on `root` (the "LevelSelectButton" prefab's factory).
    static void BuildLevelButton(engine::SceneObject& root);

private:
    static void AddLevelGrid(LevelSelectionScreen& select, engine::SceneObject& safe);
};

} // namespace GameFlow
