#include "game/ui/BattleScreenBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/audio/EffectCue.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UiKit.h"

namespace GameFlow
{

using engine::SceneObject;
using P = UiPalette;

namespace
{
// The movement stick in the lower middle of the battle screen.
void AddJoystick(SceneObject& screen)
{
    SceneObject& stick = UiKit::At(screen, "Joystick", {0.5f, 0.0f}, {0, 320}, {340, 340});
    UiKit::AddImage(stick, "Circle", {1, 1, 1, 0.16f});
    auto& joystick = stick.AddComponent<engine::VirtualJoystick>();
    joystick.SetRadius(120);
    SceneObject& ring = UiKit::Fill(stick, "Base");
    UiKit::AddImage(ring, "Ring", {1, 1, 1, 0.8f}).SetRaycastTarget(false);
    SceneObject& knob = UiKit::At(stick, "Knob", {0.5f, 0.5f}, {0, 0}, {140, 140});
    UiKit::AddImage(knob, "Knob", {0.86f, 0.9f, 0.97f, 1}).SetRaycastTarget(false);
    joystick.SetKnob(knob.GetComponent<engine::RectTransform>());
}

// A jingle when the result screen comes up (clips the audio backend synthesises).
void AddCue(SceneObject& screen, const char* clip)
{
    screen.AddComponent<engine::AudioSource>();
    screen.AddComponent<EffectCue>().m_Clip = clip;
}
} // namespace

HudWidgets BattleScreenBuilder::BuildHud(SceneObject& layer, const ScreenEvents& events)
{
    HudWidgets widgets;
    auto& hud = UiKit::Screen<Hud>(layer, "Hud");
    widgets.hud = &hud;
    SceneObject& screen = hud.GetSceneObject();
    hud.m_PauseEvent = events.pauseEvent;
    hud.m_GoToMainMenuEvent = events.backEvent;

    SceneObject& timer = UiKit::At(screen, "Timer", {0.5f, 1.0f}, {0, -100}, {300, 110});
    UiKit::AddImage(timer, "Pill", P::kWhite);
    widgets.timerText = &UiKit::AddLabel(timer, "00:00", 68, P::kInk);

    engine::Slider& progress = UiKit::ProgressBar(screen, "BattleProgress", {0.5f, 1.0f}, {0, -225},
                                                  {900, 60}, P::kBlue, &widgets.progressFill);
    SceneObject& bar = progress.GetSceneObject();
    progress.SetValue(0.5f);
    widgets.progressSlider = &progress;
    widgets.progressCount = &UiKit::Text(bar, "Count", {0.0f, 0.5f}, {90, 0}, {160, 60}, "0", 42, P::kWhite);
    // A tug of war: the player's share fills from the left over the opponent's colour.
    widgets.progressBack = bar.GetComponent<engine::Image>();
    widgets.opponentCount =
        &UiKit::Text(bar, "OpponentCount", {1.0f, 0.5f}, {-90, 0}, {160, 60}, "0", 42, P::kWhite);

    widgets.levelNumberText =
        &UiKit::Text(screen, "LevelNumber", {0.5f, 1.0f}, {0, -320}, {600, 80}, "Level 1", 60, P::kWhite);

    SceneObject& goldColumn = UiKit::At(screen, "GoldColumn", {1.0f, 1.0f}, {-190, -400}, {300, 160});
    hud.m_GoldText = &UiKit::GoldPill(goldColumn, {0.5f, 1.0f}, {0, -50});
    hud.m_XpSlider = &UiKit::ProgressBar(goldColumn, "XpBar", {0.5f, 0.0f}, {0, 30}, {260, 24}, P::kGold);

    hud.m_PauseButton =
        &UiKit::Button(screen, "PauseButton", {1.0f, 1.0f}, {-100, -100}, {120, 120}, "II", P::kOrange, 56);
    hud.m_PlayAgainButton =
        &UiKit::Button(screen, "HomeButton", {0.0f, 1.0f}, {100, -100}, {120, 120}, "<", P::kBlue, 64);
    AddJoystick(screen);
    return widgets;
}

PauseMenu& BattleScreenBuilder::BuildPause(SceneObject& layer, const ScreenEvents& events)
{
    auto& pause = UiKit::Screen<PauseMenu>(layer, "PauseMenu");
    pause.m_ContinueEvent = events.continueEvent;
    pause.m_QuitEvent = events.backEvent;
    SceneObject& card = UiKit::Popup(pause.GetSceneObject(), {820, 820});
    UiKit::Text(card, "Title", {0.5f, 1.0f}, {0, -130}, {700, 130}, "PAUSED", 100, P::kBlue);
    pause.m_ContinueButton =
        &UiKit::Button(card, "ResumeButton", {0.5f, 0.5f}, {0, -20}, {520, 170}, "RESUME", P::kGreen, 76);
    pause.m_QuitButton =
        &UiKit::Button(card, "QuitButton", {0.5f, 0.0f}, {0, 140}, {520, 150}, "QUIT", P::kRed, 70);
    return pause;
}

LevelCompleteScreen& BattleScreenBuilder::BuildLevelComplete(SceneObject& layer, const ScreenEvents& events)
{
    auto& complete = UiKit::Screen<LevelCompleteScreen>(layer, "LevelCompleteScreen");
    AddCue(complete.GetSceneObject(), "WinJingle");
    complete.m_NextLevelEvent = events.continueEvent;
    SceneObject& card = UiKit::Popup(complete.GetSceneObject(), {860, 1000});
    UiKit::Text(card, "Title", {0.5f, 1.0f}, {0, -120}, {800, 130}, "LEVEL COMPLETE!", 84, P::kGreen);
    for (int i = 0; i < 3; ++i)
    {
        // The middle star stands higher and larger than its neighbours.
        const float size = i == 1 ? 190.0f : 150.0f;
        SceneObject& star =
            UiKit::At(card, "Star", {0.5f, 1.0f},
                      {-210.0f + 210.0f * static_cast<float>(i), i == 1 ? -290.0f : -320.0f}, {size, size});
        UiKit::AddImage(star, "Star", P::kGold);
    }
    SceneObject& reward = UiKit::At(card, "Reward", {0.5f, 0.5f}, {0, -60}, {420, 130});
    UiKit::AddImage(reward, "Pill", {0.95f, 0.96f, 1.0f, 1.0f});
    UiKit::Coin(reward, {0.0f, 0.5f}, {70, 0}, 96);
    complete.m_GoldText =
        &UiKit::Text(reward, "Amount", {0.5f, 0.5f}, {40, 0}, {280, 110}, "+0", 80, P::kInk);
    complete.m_NextButton =
        &UiKit::Button(card, "NextButton", {0.5f, 0.0f}, {0, 140}, {520, 170}, "NEXT", P::kGreen, 80);
    return complete;
}

GameoverScreen& BattleScreenBuilder::BuildGameover(SceneObject& layer, const ScreenEvents& events)
{
    auto& gameover = UiKit::Screen<GameoverScreen>(layer, "GameoverScreen");
    AddCue(gameover.GetSceneObject(), "LoseJingle");
    gameover.m_PlayAgainEvent = events.continueEvent;
    gameover.m_GoToMainMenuEvent = events.backEvent;
    SceneObject& card = UiKit::Popup(gameover.GetSceneObject(), {860, 900});
    UiKit::Text(card, "Title", {0.5f, 1.0f}, {0, -120}, {800, 130}, "LEVEL FAILED", 90, P::kRed);
    UiKit::Text(card, "Hint", {0.5f, 1.0f}, {0, -250}, {760, 90},
                "Hold more ground at the end, and mind the holes!", 46, P::kInk);
    gameover.m_PlayAgainButton = &UiKit::Button(card, "TryAgainButton", {0.5f, 0.5f}, {0, -40}, {560, 170},
                                                "TRY AGAIN", P::kOrange, 72);
    gameover.m_GoToMainMenuButton =
        &UiKit::Button(card, "MenuButton", {0.5f, 0.0f}, {0, 130}, {560, 150}, "MENU", P::kBlue, 70);
    return gameover;
}

} // namespace GameFlow
