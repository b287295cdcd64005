#pragma once

#include "game/ui/BattleScreenBuilder.h"
#include "game/ui/ScreenEvents.h"

#include <functional>

namespace engine
{
class SceneObject;
class World;
} // namespace engine

namespace GameFlow
{

class MainMenu;

/// Builds the UI root: a canvas 1080 units on its shorter side (at least kMinimumLongSide on
/// the longer, a safe margin along the edges) with the UIManager and the screen keys, a
/// background and a view layer, and every screen on the view layer in drawing order (screens
/// first, popups over them). Registers it as the "UIRoot" prefab together with "LevelSelectButton"
/// and "ShopItemButton".
/// `decorateHud`, when set, is handed the battle screen's attach points so the match widgets
/// can be added to it; `decorateMenu` is handed the main menu (its upgrade panel takes the
/// upgrade cards); `decorateResults` each result card's attach points (the match's account). Ownership:
/// nothing; the objects belong to the root's scene.
class UiRootBuilder
{
public:
    /// Called with the battle screen's attach points while the root is built.
    using HudDecorator = std::function<void(const HudWidgets&)>;
    /// Called with the main menu while the root is built.
    using MenuDecorator = std::function<void(MainMenu&)>;
    /// Called with each result card's attach points while the root is built.
    using ResultDecorator = std::function<void(const ResultWidgets&)>;

    /// The canvas's smallest longer side in units: every screen fits 1080 × 1440 (upright) and
    /// 1440 × 1080 (on its side), the squarest windows of each form.
    static constexpr float kMinimumLongSide = 1440.0f;

    /// Builds the whole UI on `root` (call inside a ConstructionScope).
    static void Build(engine::SceneObject& root, const ScreenEvents& events,
                      const HudDecorator& decorateHud = {}, const MenuDecorator& decorateMenu = {},
                      const ResultDecorator& decorateResults = {});
    /// Registers the "UIRoot", "LevelSelectButton" and "ShopItemButton" prefabs in the world's library.
    static void RegisterPrefabs(engine::World& world, const ScreenEvents& events,
                                HudDecorator decorateHud = {}, MenuDecorator decorateMenu = {},
                                ResultDecorator decorateResults = {});
};

} // namespace GameFlow
