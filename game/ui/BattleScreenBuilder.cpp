/*
 * Assembles the battle HUD, the pause popup and the result cards from UiKit pieces, placing
 * widgets by anchor, offset and size, with a second spot where the layout on its side differs.
 * Apart from BuildSeasonCard, which extends a win screen, the Build methods create their screen
 * under the given layer, hand it the events its buttons raise, then add the children and keep
 * pointers to those that change later. The continue event means resume, next level or try again
 * depending on the screen; the back event leaves the battle. Sibling order matters: what is added
 * first lies beneath what is added later.
 */
#include "game/ui/BattleScreenBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Anchors.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/audio/EffectCue.h"
#include "game/ui/Controls.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UiKit.h"

namespace GameFlow
{

using engine::SceneObject;
using engine::TextAlignment;
using engine::Vector2;
using P = UiPalette;
using namespace engine::anchors;

namespace
{

// The movement stick: the lower middle upright, the lower left on its side.
SceneObject& AddJoystick(SceneObject& safe)
{
    SceneObject& stick =
        UiKit::At(safe, "Joystick", {kBottom, {0, 280}, {340, 340}}, {kBottomLeft, {220, 220}, {340, 340}});
    UiKit::AddImage(stick, "Circle", {1, 1, 1, 0.16f});
    auto& joystick = stick.AddComponent<engine::VirtualJoystick>();
    joystick.SetRadius(120);
    SceneObject& ring = UiKit::Fill(stick, "Base");
    // Ring and knob both opt out of raycasts, so a touch on them reaches the Circle on the stick's
    // own object, which carries the VirtualJoystick. Otherwise the knob, drawn on top, would take
    // the pointer itself.
    UiKit::AddImage(ring, "Ring", {1, 1, 1, 0.8f}).SetRaycastTarget(false);
    SceneObject& knob = UiKit::At(stick, "Knob", {0.5f, 0.5f}, {0, 0}, {140, 140});
    UiKit::AddImage(knob, "Knob", {0.86f, 0.9f, 0.97f, 1}).SetRaycastTarget(false);
    joystick.SetKnob(knob.GetComponent<engine::RectTransform>());
    return stick;
}

// A jingle when the result screen comes up (clips the audio backend synthesises).
void AddCue(SceneObject& screen, const char* clip)
{
    // Source and cue sit on the screen's own object, so they become active and inactive together
    // with the screen.
    screen.AddComponent<engine::AudioSource>();
    screen.AddComponent<EffectCue>().m_Clip = clip;
}

// The plates behind the HUD's words: dark enough that white text on them stays readable
// (contrast above 4.5:1) over the brightest part of the field.
constexpr engine::Color kPlate{0.1f, 0.13f, 0.26f, 0.78f};

// The countdown, the tug-of-war bar and the level number across the top.
void AddMatchBar(HudWidgets& widgets, SceneObject& safe)
{
    SceneObject& timer = UiKit::At(safe, "Timer", kTop, {0, -60}, {300, 110});
    UiKit::AddImage(timer, "Pill", P::kWhite);
    widgets.timerText = &UiKit::AddLabel(timer, "00:00", 68, P::kInk);
    widgets.timerPill = &timer;

    // Only the bar is given a second spot: both counts are its children, anchored to its left and
    // right ends, so they follow when it narrows from 900 to 720.
    engine::Slider& progress = UiKit::ProgressBar(safe, "BattleProgress", kTop, {0, -185}, {900, 60},
                                                  P::kBlue, &widgets.progressFill);
    UiKit::Landscape(progress, {kTop, {0, -170}, {720, 56}});
    SceneObject& bar = progress.GetSceneObject();
    // An even split to start with, matching the two equal counts of 0.
    progress.SetValue(0.5f);
    widgets.progressSlider = &progress;
    widgets.progressCount = &UiKit::Text(bar, "Count", {0.0f, 0.5f}, {90, 0}, {160, 60}, "0", 42, P::kWhite);
    // A tug of war: the player's share fills from the left over the opponent's colour.
    widgets.progressBack = bar.GetComponent<engine::Image>();
    widgets.opponentCount =
        &UiKit::Text(bar, "OpponentCount", {1.0f, 0.5f}, {-90, 0}, {160, 60}, "0", 42, P::kWhite);

    // Upright the plate hangs under the bar. On its side it moves to the top left, beside the home
    // button: that button ends at x 120 and the plate starts at 320 - 150 = 170.
    SceneObject& plate =
        UiKit::At(safe, "LevelPlate", {kTop, {0, -280}, {300, 84}}, {kTopLeft, {320, -60}, {300, 84}});
    UiKit::AddImage(plate, "Pill", kPlate).SetRaycastTarget(false);
    widgets.levelNumberText =
        &UiKit::Text(plate, "LevelNumber", kMiddle, {0, 0}, {300, 84}, "Level 1", 52, P::kWhite);
}

// One carried kind: its icon and "held/limit" on a plate.
engine::TextLabel& AddCarried(SceneObject& column, const char* name, const char* countName, const char* icon,
                              engine::Color iconColor, Vector2 anchor, Vector2 position)
{
    SceneObject& plate = UiKit::At(column, name, anchor, position, {250, 88});
    UiKit::AddImage(plate, "Pill", kPlate).SetRaycastTarget(false);
    SceneObject& mark = UiKit::At(plate, "Icon", {0.0f, 0.5f}, {52, 0}, {78, 78});
    UiKit::AddImage(mark, icon, iconColor).SetRaycastTarget(false);
    return UiKit::Text(plate, countName, {1.0f, 0.5f}, {-84, 0}, {160, 80}, "0/0", 48, P::kWhite);
}

// What the player carries against what it may carry, under the pause button.
void AddCarriedColumn(HudWidgets& widgets, SceneObject& safe)
{
    // The height of 196 fits two plates of 88 with 20 between them: their centres sit 44 in from
    // the top and bottom edges, so 196 - 88 = 108 apart. A third kind needs a taller column and
    // new offsets.
    SceneObject& column = UiKit::At(safe, "Carried", {kTopRight, {-135, -420}, {250, 196}},
                                    {kTopRight, {-135, -255}, {250, 196}});
    widgets.bombCount =
        &AddCarried(column, "Bombs", "BombCount", "Bomb", {0.2f, 0.22f, 0.3f, 1.0f}, {0.5f, 1.0f}, {0, -44});
    widgets.brickCount = &AddCarried(column, "Bricks", "BrickCount", "Brick", {0.86f, 0.4f, 0.26f, 1.0f},
                                     {0.5f, 0.0f}, {0, 44});
}

// The tile pops cover the whole screen under everything else on it.
void AddPops(HudWidgets& widgets, SceneObject& screen)
{
    SceneObject& layer = UiKit::Fill(screen, "Pops");
    widgets.popLayer = &layer;
    // The loop variable is a reference to the pointer, so each new label lands in the widgets'
    // array. The array's size alone decides how many pops are made, and they start inactive.
    for (engine::TextLabel*& pop : widgets.pops)
    {
        pop = &UiKit::Text(layer, "Pop", kMiddle, {0, 0}, {220, 100}, "", 68, P::kWhite);
        pop->GetSceneObject().SetActive(false);
    }
}
} // namespace

HudWidgets BattleScreenBuilder::BuildHud(SceneObject& layer, const ScreenEvents& events)
{
    HudWidgets widgets;
    auto& hud = UiKit::Screen<Hud>(layer, "Hud");
    widgets.hud = &hud;
    // Added before the safe area so the pops lie under the HUD's other widgets, and on the screen
    // itself so they are not confined to the safe area.
    AddPops(widgets, hud.GetSceneObject());
    SceneObject& safe = UiKit::SafeArea(hud.GetSceneObject());
    widgets.safeArea = &safe;
    hud.m_PauseEvent = events.pauseEvent;
    hud.m_GoToMainMenuEvent = events.backEvent;
    AddMatchBar(widgets, safe);
    AddCarriedColumn(widgets, safe);

    hud.m_PauseButton =
        &UiKit::Button(safe, "PauseButton", kTopRight, {-60, -60}, {120, 120}, "II", P::kOrange, 56);
    // Despite the field's name this is the home button, shown as "<"; the event that goes with it
    // is the back event set above.
    hud.m_PlayAgainButton =
        &UiKit::Button(safe, "HomeButton", kTopLeft, {60, -60}, {120, 120}, "<", P::kBlue, 64);
    // Starts empty; the words are written later. Its two spots keep it below the level plate
    // upright and below the progress bar on its side.
    hud.m_GuideText =
        &UiKit::Landscape(UiKit::Text(safe, "GuideLine", kTop, {0, -560}, {960, 80}, "", 44, P::kWhite),
                          {kTop, {0, -360}, {960, 80}});
    hud.m_Joystick = &AddJoystick(safe);
    return widgets;
}

namespace
{
// The controls, one line each: what, the keys, the pad.
void AddControls(SceneObject& card, const Spot& portrait, const Spot& landscape)
{
    SceneObject& list = UiKit::At(card, "Controls", portrait, landscape);
    // The table also has a touch column, which this list leaves out; only the action, the keys and
    // the pad are shown.
    const auto lines = Controls::Table();
    const float rowHeight = 56.0f;
    // Centres the rows on the list's middle. With 7 lines, top is 56 * 7 / 2 - 28 = 168, so the
    // rows run from 168 down to -168 in steps of 56, and the headings sit one row higher at 224.
    const float top = rowHeight * static_cast<float>(lines.size()) * 0.5f - rowHeight * 0.5f;
    // Column centres, to be changed together with the text widths below. Widths of 260, 300 and
    // 220 give spans of -400 to -140, -130 to 170 and 180 to 400, which leaves 10 between columns
    // and fills the list's 800 exactly.
    constexpr float kActionX = -270.0f;
    constexpr float kKeysX = 20.0f;
    constexpr float kPadX = 290.0f;
    UiKit::Text(list, "KeysHeading", kMiddle, {kKeysX, top + rowHeight}, {300, 50}, "KEYS", 28, P::kBlue,
                TextAlignment::Left);
    UiKit::Text(list, "PadHeading", kMiddle, {kPadX, top + rowHeight}, {220, 50}, "PAD", 28, P::kBlue,
                TextAlignment::Left);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const float y = top - rowHeight * static_cast<float>(i);
        UiKit::Text(list, "Action", kMiddle, {kActionX, y}, {260, 50}, lines[i].action, 30, P::kInk,
                    TextAlignment::Left);
        UiKit::Text(list, "Keys", kMiddle, {kKeysX, y}, {300, 50}, lines[i].keyboard, 30, P::kInk,
                    TextAlignment::Left);
        UiKit::Text(list, "Pad", kMiddle, {kPadX, y}, {220, 50}, lines[i].gamepad, 30, P::kInk,
                    TextAlignment::Left);
    }
}
} // namespace

// Upright the controls sit under the buttons; on its side beside them, with room between the
// buttons' focus ring and the first column, inside a card that a 4:3 window still holds.
PauseMenu& BattleScreenBuilder::BuildPause(SceneObject& layer, const ScreenEvents& events)
{
    auto& pause = UiKit::Screen<PauseMenu>(layer, "PauseMenu");
    pause.m_ContinueEvent = events.continueEvent;
    pause.m_QuitEvent = events.backEvent;
    SceneObject& card = UiKit::Popup(pause.GetSceneObject(), {860, 1220});
    UiKit::Landscape(card, {kMiddle, {0, 0}, {1360, 780}});
    pause.m_TitleText = &UiKit::Landscape(
        UiKit::Text(card, "Title", kTop, {0, -110}, {780, 130}, PauseMenu::kPausedTitle, 64, P::kBlue),
        {kTop, {0, -110}, {1200, 130}});
    // On its side the buttons form a left column centred at -380 and 440 wide, so they end at
    // -160. The controls list, 800 wide at 0.8 scale and centred at 300, starts at 300 - 320 =
    // -20, leaving 140 free between them.
    MenuButton& resume = UiKit::Landscape(UiKit::Button(card, "ResumeButton", kTop, {0, -290}, {560, 160},
                                                        PauseMenu::kResumeLabel, P::kGreen, 60),
                                          {kTop, {-380, -350}, {440, 160}});
    MenuButton& quit = UiKit::Landscape(
        UiKit::Button(card, "QuitButton", kTop, {0, -480}, {560, 140}, PauseMenu::kQuitLabel, P::kRed, 60),
        {kTop, {-380, -560}, {440, 140}});
    pause.m_ContinueButton = &resume;
    pause.m_QuitButton = &quit;
    // UiKit::Button hands back the button, not its label, so the label is looked up among the
    // button's children; this has to follow the creation of both buttons.
    pause.m_ContinueText = resume.GetSceneObject().GetComponentInChildren<engine::TextLabel>(true);
    pause.m_QuitText = quit.GetSceneObject().GetComponentInChildren<engine::TextLabel>(true);
    AddControls(card, {kBottom, {0, 260}, {800, 480}}, {kMiddle, {300, -20}, {800, 480}, 0.8f});
    return pause;
}

namespace
{
// Side colours dark enough for white figures on them (contrast above 4.5:1).
constexpr engine::Color kPlayerChip{0.14f, 0.34f, 0.78f, 1.0f};
// By the WCAG formula this red has a relative luminance of about 0.14, so white gives 1.05 / 0.19,
// roughly 5.5:1; the blue above gives about 6.5:1. Both are opaque, so the card behind them does
// not affect the result.
constexpr engine::Color kOpponentChip{0.76f, 0.2f, 0.18f, 1.0f};

// One side's final tiles: a chip in the side's colour with its name and the count.
engine::TextLabel& AddCount(SceneObject& row, const char* chip, const char* count, float x, const char* side,
                            engine::Color color)
{
    SceneObject& pill = UiKit::At(row, chip, kMiddle, {x, 0}, {320, 104});
    UiKit::AddImage(pill, "Pill", color).SetRaycastTarget(false);
    UiKit::Text(pill, "Side", {0.0f, 0.5f}, {100, 0}, {160, 60}, side, 40, P::kWhite);
    return UiKit::Text(pill, count, {1.0f, 0.5f}, {-80, 0}, {140, 92}, "0", 66, P::kWhite);
}

// Both sides' final tiles side by side.
void AddCounts(SceneObject& card, float y, ResultWidgets& out)
{
    // The chips are 320 wide at -175 and 175, so they span -335 to -15 and 15 to 335: 30 apart and
    // within the row's 720.
    SceneObject& row = UiKit::At(card, "Counts", kTop, {0, y}, {720, 110});
    out.playerCount = &AddCount(row, "PlayerChip", "PlayerTiles", -175, "YOU", kPlayerChip);
    out.opponentCount = &AddCount(row, "OpponentChip", "OpponentTiles", 175, "RIVAL", kOpponentChip);
}

// The gold a match paid: a coin and "+N" in a pill.
engine::TextLabel& AddGold(SceneObject& card, float y)
{
    SceneObject& reward = UiKit::At(card, "Reward", kTop, {0, y}, {420, 130});
    UiKit::AddImage(reward, "Pill", {0.95f, 0.96f, 1.0f, 1.0f});
    UiKit::Coin(reward, {0.0f, 0.5f}, {70, 0}, 96);
    // Shifted 40 to the right of the middle to leave room for the coin at the pill's left end.
    return UiKit::Text(reward, "Amount", kMiddle, {40, 0}, {280, 110}, "+0", 80, P::kInk);
}

// Three star slots; the gold star inside each is shown once earned.
void AddStars(SceneObject& card, ResultWidgets& out)
{
    for (std::size_t i = 0; i < out.starShapes.size(); ++i)
    {
        // The middle star stands higher and larger than its neighbours.
        const float size = i == 1 ? 190.0f : 150.0f;
        // The slots' centres fall at x -210, 0 and 210, so starShapes runs from left to right and
        // index 1 is the raised middle one.
        SceneObject& slot =
            UiKit::At(card, "StarSlot", kTop,
                      {-210.0f + 210.0f * static_cast<float>(i), i == 1 ? -260.0f : -290.0f}, {size, size});
        UiKit::AddImage(slot, "Star", {0.8f, 0.83f, 0.9f, 1.0f});
        // The gold star is a child filling its slot, so it takes the slot's size, and hiding it
        // leaves the grey star visible behind.
        SceneObject& star = UiKit::Fill(slot, "Star");
        UiKit::AddImage(star, "Star", P::kGold);
        out.starShapes[i] = &star;
    }
}
} // namespace

// Over the whole win screen, hidden until the season ends: the pointers stop at its backdrop.
void BattleScreenBuilder::BuildSeasonCard(LevelCompleteScreen& complete)
{
    // A child of the win screen rather than of its popup card, so it covers the whole screen and
    // is not shrunk with that card on its side.
    SceneObject& season = UiKit::Fill(complete.GetSceneObject(), "SeasonCard");
    UiKit::AddImage(season, "", P::kDim);
    SceneObject& card = UiKit::At(season, "Card", {kMiddle, {0, 0}, {900, 1100}}, {kMiddle, {0, 0}, {1200, 900}});
    UiKit::AddImage(card, "Panel", P::kNight);
    UiKit::Landscape(UiKit::Text(card, "Title", kTop, {0, -150}, {860, 130}, "SEASON COMPLETE!", 80, P::kGold),
                     {kTop, {0, -110}, {1100, 130}});
    UiKit::Landscape(UiKit::Text(card, "Line", kTop, {0, -290}, {860, 90}, "Every level won", 56, P::kWhite),
                     {kTop, {0, -225}, {1100, 90}});
    SceneObject& star = UiKit::At(card, "Star", {kMiddle, {0, 20}, {230, 230}}, {kMiddle, {0, 30}, {190, 190}});
    UiKit::AddImage(star, "Star", P::kGold);
    complete.m_SeasonStarsText = &UiKit::Landscape(
        UiKit::Text(card, "Stars", kMiddle, {0, -170}, {860, 100}, "0 stars", 64, P::kWhite),
        {kMiddle, {0, -130}, {1100, 100}});
    complete.m_SeasonButton = &UiKit::Landscape(
        UiKit::Button(card, "SeasonContinueButton", kBottom, {0, 150}, {560, 170}, "CONTINUE", P::kGreen, 76),
        {kBottom, {0, 110}, {560, 150}});
    complete.m_SeasonCard = &season;
    // Hidden only after its widgets are built and the screen holds its pointer, through which the
    // card can be shown later.
    season.SetActive(false);
}

LevelCompleteScreen& BattleScreenBuilder::BuildLevelComplete(SceneObject& layer, const ScreenEvents& events,
                                                             ResultWidgets* widgets)
{
    auto& complete = UiKit::Screen<LevelCompleteScreen>(layer, "LevelCompleteScreen");
    AddCue(complete.GetSceneObject(), "WinJingle");
    complete.m_NextLevelEvent = events.continueEvent;
    SceneObject& card = UiKit::Popup(complete.GetSceneObject(), {860, 1080});
    // On its side the card keeps its layout and is scaled as a whole to 0.85, about 731 by 918, so
    // its children need no second spots.
    UiKit::Landscape(card, {kMiddle, {0, 0}, {860, 1080}, 0.85f});
    UiKit::Text(card, "Title", kTop, {0, -110}, {800, 130}, "LEVEL COMPLETE!", 80, P::kGreen);
    ResultWidgets out;
    out.screen = &complete;
    AddStars(card, out);
    out.stars = &UiKit::Text(card, "Stars", kTop, {0, -400}, {760, 60}, "3 of 3 stars", 44, P::kInk);
    out.share = &UiKit::Text(card, "Share", kTop, {0, -460}, {760, 60}, "", 40, P::kInk);
    AddCounts(card, -570, out);
    // The wallet writes the gold of a win (it stages it with the progress the win earned).
    complete.m_GoldText = &AddGold(card, -715);
    complete.m_NextButton =
        &UiKit::Button(card, "NextButton", kBottom, {0, 130}, {520, 170}, "NEXT", P::kGreen, 80);
    // Built after the popup, so the season card lies over it once shown.
    BuildSeasonCard(complete);
    // Replaces the caller's struct as a whole. Here gold and reason come back null, because this
    // card has no reason line and its gold label went to the screen above.
    if (widgets)
    {
        *widgets = out;
    }
    return complete;
}

GameoverScreen& BattleScreenBuilder::BuildGameover(SceneObject& layer, const ScreenEvents& events,
                                                   ResultWidgets* widgets)
{
    auto& gameover = UiKit::Screen<GameoverScreen>(layer, "GameoverScreen");
    AddCue(gameover.GetSceneObject(), "LoseJingle");
    gameover.m_PlayAgainEvent = events.continueEvent;
    gameover.m_GoToMainMenuEvent = events.backEvent;
    SceneObject& card = UiKit::Popup(gameover.GetSceneObject(), {860, 1060});
    UiKit::Landscape(card, {kMiddle, {0, 0}, {860, 1060}, 0.85f});
    UiKit::Text(card, "Title", kTop, {0, -110}, {800, 130}, "LEVEL FAILED", 90, P::kRed);
    ResultWidgets out;
    out.screen = &gameover;
    out.reason = &UiKit::Text(card, "Reason", kTop, {0, -240}, {780, 80}, "", 54, P::kInk);
    AddCounts(card, -370, out);
    out.gold = &AddGold(card, -515);
    // Both buttons are measured from the card's bottom: this one spans 225 to 395 and the menu
    // button 50 to 200, which leaves 25 between them.
    gameover.m_PlayAgainButton =
        &UiKit::Button(card, "TryAgainButton", kBottom, {0, 310}, {560, 170}, "TRY AGAIN", P::kOrange, 72);
    gameover.m_GoToMainMenuButton =
        &UiKit::Button(card, "MenuButton", kBottom, {0, 125}, {560, 150}, "MENU", P::kBlue, 70);
    // The stars, the share and the star shapes stay null for a lost match, so whoever fills the
    // card must check for them.
    if (widgets)
    {
        *widgets = out;
    }
    return gameover;
}

} // namespace GameFlow
