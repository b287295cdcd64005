#pragma once

#include "game/ui/ScreenEvents.h"

namespace engine
{
class SceneObject;
class Slider;
class TextLabel;
class Image;
} // namespace engine

namespace GameFlow
{

class GameoverScreen;
class Hud;
class LevelCompleteScreen;
class PauseMenu;

/// The places on the battle screen where the match widgets attach (the countdown writes the
/// timer label, the progress bar drives the slider, fill and count, the level number its label).
struct HudWidgets
{
    Hud* hud = nullptr;                           ///< the screen
    engine::TextLabel* timerText = nullptr;       ///< "mm:ss"
    engine::Slider* progressSlider = nullptr;     ///< the player's share of the tiles, 0 to 1
    engine::Image* progressFill = nullptr;        ///< the bar's fill
    engine::TextLabel* progressCount = nullptr;   ///< the player's tile count, at the bar's left end
    engine::Image* progressBack = nullptr;        ///< the bar's background: the opponent's share
    engine::TextLabel* opponentCount = nullptr;   ///< the opponent's tile count, at the bar's right end
    engine::TextLabel* levelNumberText = nullptr; ///< "Level n"
    engine::SceneObject* safeArea = nullptr;      ///< the screen's safe area (for hints and guides)
};

/// Builds the battle screens as widget data under a view layer: the battle screen, the pause
/// popup and the level-complete and game-over cards. Call inside a ConstructionScope.
/// Ownership: nothing; the screens belong to the layer's scene.
class BattleScreenBuilder
{
public:
    /// Countdown, progress bar, level number, gold, XP bar, pause and home buttons, joystick,
    /// the guide's line; upright down the screen, on its side across the top.
    static HudWidgets BuildHud(engine::SceneObject& layer, const ScreenEvents& events);
    /// The pause popup: resume, quit and the controls.
    static PauseMenu& BuildPause(engine::SceneObject& layer, const ScreenEvents& events);
    /// The win card: the gold won and next.
    static LevelCompleteScreen& BuildLevelComplete(engine::SceneObject& layer, const ScreenEvents& events);
    /// The lose card: try again and menu.
    static GameoverScreen& BuildGameover(engine::SceneObject& layer, const ScreenEvents& events);
};

} // namespace GameFlow
