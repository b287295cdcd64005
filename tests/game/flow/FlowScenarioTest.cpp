/*
 * Plays whole paths through the booted game as a player would: splash, menu, level select, match,
 * result and back. Each test presses buttons or ends the match directly, waits for the next
 * screen, then checks what should have changed with it, such as loaded level scenes, music, time
 * scale, notices and saved progress. The helpers build on one another: ToMainMenu must come before
 * PlayLevel, which starts from the menu and returns with the match running.
 */
#include "tests/game/GameFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/AudioManager.h"
#include "game/battle/LevelNumberUI.h"
#include "game/flow/BootLoaderEnvironment.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SplashScreen.h"

#include <gtest/gtest.h>

namespace
{

using namespace GameFlow;
using engine::LevelNotice;

// The constructor boots the game but runs no wait for the menu, so the first tests can watch the
// boot frame by frame. The others call ToMainMenu themselves.
class FlowScenario : public gbtest::GameFixture
{
protected:
    FlowScenario() { BootGame(); }
    // Boot to the main menu, through the splash.
    void ToMainMenu() { ASSERT_TRUE(WaitFor<MainMenu>()); }
    // Main menu → level select → the level button of `level` → the battle screen.
    void PlayLevel(int level)
    {
        // Needs the main menu to be the current screen. A failed assertion here ends only this
        // helper, and the calling test carries on.
        ASSERT_TRUE(Press(Current<MainMenu>()->m_StartButton));
        ASSERT_TRUE(WaitFor<LevelSelectionScreen>());
        Step(); // the level buttons are made on the screen's first start
        const auto& buttons = Current<LevelSelectionScreen>()->Buttons();
        // Guards the index below. A negative level turns into a huge unsigned number in the cast
        // and is refused as well.
        ASSERT_LT(static_cast<std::size_t>(level), buttons.size());
        ASSERT_TRUE(Press(buttons[static_cast<std::size_t>(level)]));
        ASSERT_TRUE(WaitFor<Hud>());
        ASSERT_EQ(PlayedIndex(), level);
        ASSERT_TRUE(Match().IsPlaying());
    }
    // The clip the music player plays now ("" when it is stopped).
    std::string PlayingMusic()
    {
        const engine::AudioSource& music = *AudioManager::Find(World())->m_MusicSource;
        return music.IsPlaying() ? music.GetClip() : std::string();
    }
};

TEST_F(FlowScenario, TheFlowIsBuiltOnlyOnceThePublisherSdkIsReady)
{
    EXPECT_FALSE(Sdk().IsReady());
    // Asked through Registered, which can answer null, because at this point no sequence manager
    // is expected.
    EXPECT_EQ(SequenceManager::Registered(World()), nullptr);
    Step();
    EXPECT_TRUE(Sdk().IsReady());
    ASSERT_NE(SequenceManager::Registered(World()), nullptr);
    EXPECT_TRUE(Sequence().GetStateMachine().IsRunning());
    EXPECT_NE(World().FindComponent<SaveManager>(), nullptr) << "the preloaded objects are in the boot scene";
    EXPECT_EQ(World().FindComponent<SaveManager>()->GetScene().GetName(), "Boot");
}

TEST_F(FlowScenario, BootShowsTheSplashForTwoSecondsThenTheMenu)
{
    ASSERT_TRUE(WaitFor<SplashScreen>(10));
    // World time is used, so the result depends on the frames stepped and not on how fast the
    // machine runs.
    const double splashAt = World().Time().TimeAsDouble();
    ToMainMenu();
    const double menuAt = World().Time().TimeAsDouble();
    EXPECT_GE(menuAt - splashAt, 2.0);
    // The upper limit is about 2.067 s, which leaves four frames at 60 a second for the state
    // changes.
    EXPECT_LE(menuAt - splashAt, 2.0 + 4.0 / 60.0) << "the delay, then a frame or two of state changes";
    EXPECT_EQ(World().Scenes().GetLoadedScenes().size(), 1u) << "only the boot scene";
}

TEST_F(FlowScenario, WinningLevelZeroReturnsToTheMenuWithTheNextLevel)
{
    ToMainMenu();
    PlayLevel(0);
    EXPECT_EQ(StartedMatches(), 1);
    EXPECT_EQ(Notices(LevelNotice::Started), 1);
    EXPECT_EQ(LoadedLevelScenes(), 1);
    EXPECT_EQ(PlayingMusic(), "BattleMusic");
    Match().Win();
    ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
    EXPECT_EQ(PlayingMusic(), "") << "the result's jingle sounds alone";
    // Progress and number are already saved when the win screen is up, before the player presses
    // anything.
    EXPECT_EQ(Save().LevelProgress(), 1);
    EXPECT_EQ(Save().DummyLevelNumber(), 2);
    ASSERT_TRUE(Press(Current<LevelCompleteScreen>()->m_NextButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(LoadedLevelScenes(), 0) << "the battle scene is unloaded on the way to the menu";
    // The label shows the number that rises with each win, here from 1 to 2.
    EXPECT_EQ(Current<MainMenu>()->m_LevelText->GetText(), "LEVEL 2");
    EXPECT_FLOAT_EQ(World().Time().TimeScale(), 1.0f);
    EXPECT_TRUE(World().FindComponent<BootLoaderEnvironment>()->m_BootLoaderEnvironmentBaseGO->IsActiveSelf())
        << "the menu backdrop is back";
}

TEST_F(FlowScenario, RetryAfterALossReloadsTheSameLevelWithTheOldCopyGone)
{
    ToMainMenu();
    PlayLevel(0);
    // A handle is kept instead of a pointer, because it can still be asked about after the scene
    // is gone.
    const engine::SceneHandle first = World().Scenes().GetActiveScene()->GetHandle();
    Match().Lose();
    ASSERT_TRUE(WaitFor<GameoverScreen>());
    EXPECT_EQ(Save().LevelProgress(), 0) << "a loss saves nothing";
    ASSERT_TRUE(Press(Current<GameoverScreen>()->m_PlayAgainButton));
    ASSERT_TRUE(WaitFor<Hud>());
    // The old handle must be dead while exactly one level scene is loaded. Together these rule out
    // both a level reused as it was and a second copy loaded beside the first.
    EXPECT_FALSE(World().Scenes().IsValid(first));
    EXPECT_EQ(LoadedLevelScenes(), 1);
    EXPECT_EQ(World().Scenes().GetActiveScene()->GetPath(), "levels/level_0");
    EXPECT_EQ(StartedMatches(), 2) << "a retry is a new match";
    EXPECT_TRUE(Match().IsPlaying());
    EXPECT_EQ(Notices(LevelNotice::Failed), 1);
    // One notice for the first try and one for the retry, matching the two matches started.
    EXPECT_EQ(Notices(LevelNotice::Started), 2);
}

TEST_F(FlowScenario, AfterALossTheMenuButtonUnloadsTheLevel)
{
    ToMainMenu();
    PlayLevel(0);
    Match().Lose();
    ASSERT_TRUE(WaitFor<GameoverScreen>());
    ASSERT_TRUE(Press(Current<GameoverScreen>()->m_GoToMainMenuButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(LoadedLevelScenes(), 0);
}

// The first press on the menu right after a lost match's MENU button buys what it presses: the
// card is pressed on the first frame the menu is up, as a script's press after "expect MainMenu"
// and a quick player's click land.
TEST_F(FlowScenario, TheFirstPressBackOnTheMenuAfterALossBuys)
{
    ToMainMenu();
    PlayLevel(0);
    // Gold is collected during the match, so the loss has something to keep and the purchase on
    // the menu can be paid for.
    Asset<IntEventChannelSO>("data/channels/GoldCollected")->RaiseEvent(500);
    Match().Lose();
    ASSERT_TRUE(WaitFor<GameoverScreen>());
    ASSERT_TRUE(Press(Current<GameoverScreen>()->m_GoToMainMenuButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    const std::int32_t gold = Wallet().TotalGold();
    ASSERT_GE(gold, 100) << "the gold collected in the match was kept";
    // No frame is stepped between the menu appearing and this press. An extra step here would hide
    // a press lost on the menu's first frame.
    Buy("Speed");
    // One purchase takes the card from level 1 to 2, and the gold check below shows that it was
    // also paid for.
    EXPECT_EQ(Card("Speed").m_Level, 2) << "the first press was swallowed";
    EXPECT_LT(Wallet().TotalGold(), gold);
}

TEST_F(FlowScenario, ResumingFromPauseContinuesTheSameMatch)
{
    ToMainMenu();
    PlayLevel(0);
    // Long enough for the countdown to have visibly moved before the pause.
    StepSeconds(3.0f);
    ASSERT_TRUE(Countdown().IsTimerRunning());
    ASSERT_TRUE(Press(Current<Hud>()->m_PauseButton));
    ASSERT_TRUE(WaitFor<PauseMenu>());
    EXPECT_FLOAT_EQ(World().Time().TimeScale(), 0.0f) << "the opponent does not play on behind the menu";
    EXPECT_TRUE(Ui().GetView<Hud>()->IsShown()) << "the battle screen stays under the pause menu";
    const float remaining = Countdown().TimeRemaining();
    // The countdown runs from 60 s and starts about half a second into the match, so after three
    // seconds some 57.5 s are left.
    EXPECT_LT(remaining, 58.0f);
    // 120 frames are two seconds at 60 a second, far more than the float comparison below would
    // let pass if the clock still ran.
    Step(120);
    EXPECT_FLOAT_EQ(Countdown().TimeRemaining(), remaining) << "the countdown stands still while paused";

    ASSERT_TRUE(Press(Current<PauseMenu>()->m_ContinueButton));
    ASSERT_TRUE(WaitFor<Hud>());
    EXPECT_FLOAT_EQ(World().Time().TimeScale(), 1.0f);
    EXPECT_EQ(StartedMatches(), 1) << "the match is not started again";
    EXPECT_EQ(Notices(LevelNotice::Started), 1) << "no second level-started notice";
    // Allows about 0.067 s, the few frames in which the match runs again before the battle screen
    // is seen as current.
    EXPECT_NEAR(Countdown().TimeRemaining(), remaining, 4.0f / 60.0f)
        << "the countdown goes on from where it was";
    EXPECT_TRUE(Countdown().IsTimerRunning());
    StepSeconds(1.0f);
    // One second of play must take at least 0.9 s off, which shows that the countdown really runs
    // again and is not merely marked as running.
    EXPECT_LT(Countdown().TimeRemaining(), remaining - 0.9f);
    EXPECT_TRUE(Match().IsPlaying());

    // The resumed match plays on to its end like any other.
    Match().Win();
    ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
    EXPECT_EQ(Save().LevelProgress(), 1);
}

// Quitting must undo all that the pause and the match set up: the stopped clock, the battle music,
// the loaded level and the battle screen beneath the pause menu.
TEST_F(FlowScenario, QuittingFromPauseUnloadsToTheMenuAndStartsTheClock)
{
    ToMainMenu();
    PlayLevel(0);
    ASSERT_TRUE(Press(Current<Hud>()->m_PauseButton));
    ASSERT_TRUE(WaitFor<PauseMenu>());
    ASSERT_TRUE(Press(Current<PauseMenu>()->m_QuitButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(PlayingMusic(), "MenuMusic") << "the battle's loop gives way to the menu's";
    EXPECT_EQ(LoadedLevelScenes(), 0);
    EXPECT_FALSE(Ui().GetView<Hud>()->IsShown());
    EXPECT_FLOAT_EQ(World().Time().TimeScale(), 1.0f);
    EXPECT_EQ(Save().LevelProgress(), 0);
    PlayLevel(0);
    // The count goes from 1 to 2, unlike resuming, which leaves it at 1.
    EXPECT_EQ(StartedMatches(), 2) << "the next match starts afresh";
}

TEST_F(FlowScenario, SendingTheAppToTheBackgroundPausesAMatchButNotTheMenu)
{
    ToMainMenu();
    World().NotifyApplicationFocus(false);
    Step(5);
    EXPECT_NE(Current<MainMenu>(), nullptr) << "the menu has no pause";
    EXPECT_FLOAT_EQ(World().Time().TimeScale(), 1.0f);
    // Focus is given back before the match starts, so the pause below comes from the pause notice
    // alone.
    World().NotifyApplicationFocus(true);

    PlayLevel(0);
    World().NotifyApplicationPause(true);
    ASSERT_TRUE(WaitFor<PauseMenu>(10));
    EXPECT_FLOAT_EQ(World().Time().TimeScale(), 0.0f);
    // Coming back to the app does not resume the match by itself: the pause menu is still up and
    // its continue button has to be pressed.
    World().NotifyApplicationPause(false);
    ASSERT_TRUE(Press(Current<PauseMenu>()->m_ContinueButton));
    ASSERT_TRUE(WaitFor<Hud>());
    EXPECT_EQ(StartedMatches(), 1);
}

TEST_F(FlowScenario, TheMenuAndTheBattleEachHaveTheirCameraAndScreen)
{
    ToMainMenu();
    // The cast is unchecked and holds only while the world runs on the silent backend, which
    // counts the plays of each clip.
    auto& backend = static_cast<engine::SilentAudioBackend&>(engine::AudioSystem::Of(World()).Backend());
    EXPECT_EQ(backend.GetPlayCount("MenuMusic"), 1) << "the menu plays its music";
    engine::VirtualCamera* menuCamera = engine::CameraDirector::Of(World()).GetLiveCamera();
    ASSERT_NE(menuCamera, nullptr);
    EXPECT_EQ(menuCamera->GetSceneObject().GetName(), "MenuCamera");
    PlayLevel(0);
    // Gives the battle camera time to take over and the countdown time to start before both are
    // read.
    StepSeconds(1.0f);
    engine::VirtualCamera* battleCamera = engine::CameraDirector::Of(World()).GetLiveCamera();
    ASSERT_NE(battleCamera, nullptr);
    const engine::AudioSource& music = *AudioManager::Find(World())->m_MusicSource;
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.GetClip(), "BattleMusic") << "a match has its own loop";
    EXPECT_EQ(battleCamera->GetSceneObject().GetName(), "BattleCamera");
    EXPECT_NE(battleCamera->GetFollow(), nullptr) << "the battle camera follows the player";
    const Hud& hud = *Current<Hud>();
    const auto* level = hud.GetSceneObject().GetComponentInChildren<LevelNumberUI>();
    ASSERT_NE(level, nullptr);
    // The label counts from one, so level index 0 reads as 1.
    EXPECT_EQ(level->m_LevelNumberTextMesh->GetText(), "Level 1");
    // About 59.5 s are left here, and the label still reads a full minute because a started second
    // is shown whole.
    EXPECT_EQ(Countdown().m_TimerText->GetText(), "01:00") << "60 s, counting since half a second";
    EXPECT_FALSE(
        World().FindComponent<BootLoaderEnvironment>()->m_BootLoaderEnvironmentBaseGO->IsActiveSelf())
        << "the menu backdrop hides when the match starts";
}

TEST_F(FlowScenario, ALevelThatCannotBeLoadedLeadsBackToTheMenu)
{
    // Registered before the level is first loaded, so that loading it runs this failing builder.
    World().Scenes().RegisterBuilder(
        "levels/level_0", [](engine::Scene&)
        { return engine::Status::Fail("levels/level_0.json:3:5: field \"grid\": broken on purpose"); });
    ToMainMenu();
    // Opened on the menu, so both errors must come from the attempt that follows: the builder's
    // own message and the report that the level could not be loaded.
    engine::LogCapture capture(World().GetLog());
    ASSERT_TRUE(Press(Current<MainMenu>()->m_StartButton));
    ASSERT_TRUE(WaitFor<LevelSelectionScreen>());
    ASSERT_TRUE(Press(Current<LevelSelectionScreen>()->m_QuickPlayButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "broken on purpose"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"levels/level_0\" could not be loaded"));
    EXPECT_EQ(LoadedLevelScenes(), 0);
    // The failure comes before the match begins, so neither the game-start count nor the progress
    // may move.
    EXPECT_EQ(StartedMatches(), 0);
    EXPECT_EQ(Save().LevelProgress(), 0);
}

// The home button asks first (the match paused under the question); leaving then goes to the
// menu with the level unloaded.
TEST_F(FlowScenario, TheHomeButtonLeavesTheMatchForTheMenuOnceConfirmed)
{
    ToMainMenu();
    PlayLevel(0);
    // In the battle screen this button opens the pause menu with its question about leaving. The
    // level is unloaded only after the quit button confirms it.
    ASSERT_TRUE(Press(Current<Hud>()->m_PlayAgainButton));
    ASSERT_TRUE(WaitFor<PauseMenu>(30));
    EXPECT_TRUE(Current<PauseMenu>()->IsAskingToLeave());
    EXPECT_EQ(LoadedLevelScenes(), 1) << "one click does not leave";
    ASSERT_TRUE(Press(Current<PauseMenu>()->m_QuitButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(LoadedLevelScenes(), 0);
}

TEST_F(FlowScenario, TheLevelSelectBackButtonReturnsToTheMenu)
{
    ToMainMenu();
    ASSERT_TRUE(Press(Current<MainMenu>()->m_StartButton));
    ASSERT_TRUE(WaitFor<LevelSelectionScreen>());
    // Back is pressed before any level is chosen, so no level scene should have been loaded on the
    // way.
    ASSERT_TRUE(Press(Current<LevelSelectionScreen>()->m_BackButton));
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(LoadedLevelScenes(), 0);
}

} // namespace
