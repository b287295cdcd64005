#pragma once

#include "game/ui/ScreenEvents.h"

#include <array>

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
class View;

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
    engine::SceneObject* timerPill = nullptr;     ///< the countdown's pill (beats at the end)
    engine::TextLabel* bombCount = nullptr;       ///< "held/limit" of the bombs carried
    engine::TextLabel* brickCount = nullptr;      ///< "held/limit" of the bricks carried
    engine::SceneObject* popLayer = nullptr;      ///< covers the screen: the tile pops' parent
    std::array<engine::TextLabel*, 6> pops{};     ///< the tile pops' labels, hidden until used
};

/// The places on a result card where the account of the match is written (the match's
/// outcome display fills them each time the card is shown); a widget a card lacks is null.
struct ResultWidgets
{
    View* screen = nullptr;                           ///< the card's screen
    engine::TextLabel* playerCount = nullptr;         ///< the player's tiles
    engine::TextLabel* opponentCount = nullptr;       ///< the opponent's tiles
    engine::TextLabel* gold = nullptr;                ///< "+N" gold (null where the wallet writes it)
    engine::TextLabel* reason = nullptr;              ///< why the match was lost
    engine::TextLabel* share = nullptr;               ///< the player's share of the ground
    engine::TextLabel* stars = nullptr;               ///< "n of 3 stars"
    std::array<engine::SceneObject*, 3> starShapes{}; ///< the earned stars, left to right
};

/// Builds the battle screens as widget data under a view layer: the battle screen, the pause
/// popup and the level-complete and game-over cards. Call inside a ConstructionScope.
/// Ownership: nothing; the screens belong to the layer's scene.
class BattleScreenBuilder
{
public:
    /// Countdown, progress bar, level number on its plate, the bombs and bricks carried, pause
    /// and home buttons, joystick, the guide's line and the tile pops; upright down the
    /// screen, on its side across the top.
    static HudWidgets BuildHud(engine::SceneObject& layer, const ScreenEvents& events);
    /// The pause popup: resume, quit and the controls.
    static PauseMenu& BuildPause(engine::SceneObject& layer, const ScreenEvents& events);
    /// The win card: the stars, the share of the ground, both sides' tiles, the gold won and
    /// next. Out-parameter `widgets`, when given, receives where the account is written.
    static LevelCompleteScreen& BuildLevelComplete(engine::SceneObject& layer, const ScreenEvents& events,
                                                   ResultWidgets* widgets = nullptr);
    /// The season's end card of `complete` (hidden): title, the season's stars and continue.
    static void BuildSeasonCard(LevelCompleteScreen& complete);
    /// The lose card: why, both sides' tiles, the gold the loss paid, try again and menu.
    /// Out-parameter `widgets`, when given, receives where the account is written.
    static GameoverScreen& BuildGameover(engine::SceneObject& layer, const ScreenEvents& events,
                                         ResultWidgets* widgets = nullptr);
};

} // namespace GameFlow
