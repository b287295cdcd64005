// The shipped game driven by keys as the window's input bridge feeds them: the pilot that takes
// --level through the menus, Esc and P on every screen, the quit confirmation, the focus.
#include "tests/game/GameFixture.h"

#include "app/headless/InputBridge.h"
#include "app/headless/PilotScript.h"
#include "app/headless/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Controls.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::Key;

class ScreenKeys : public gbtest::GameFixture
{
protected:
    ScreenKeys() { BootGame(); }

    // Runs the pilot `script` until it is done and the battle screen is up; its failure is kept.
    bool RunToBattle(const SessionScript& script, int maxFrames = 900)
    {
        ScriptRunner pilot(Session(), script, [](const std::string&) {});
        const bool reached = StepUntil(
            [&]
            {
                pilot.BeforeFrame();
                return pilot.Done() && Current<GameFlow::Hud>() != nullptr;
            },
            maxFrames);
        m_Failure = pilot.Error();
        return reached;
    }

    std::string m_Failure;
};

TEST_F(ScreenKeys, ThePilotPressesThroughTheMenuToALockedLevelWithoutUnlockingIt)
{
    ASSERT_TRUE(RunToBattle(PilotScript::ToLevel(2))) << m_Failure;
    EXPECT_TRUE(m_Failure.empty()) << m_Failure;
    EXPECT_EQ(PlayedIndex(), 2);
    EXPECT_EQ(Save().LevelProgress(), 0);
}

TEST_F(ScreenKeys, ALevelTheGameDoesNotHaveIsRefusedWithTheLevelsItHas)
{
    const engine::Status checked = PilotScript::CheckLevel(Session(), 99);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.Error(), "option --level: there is no level 99; the game has levels 0 to 31");
    EXPECT_FALSE(RunToBattle(PilotScript::ToLevel(99), 600));
    EXPECT_NE(m_Failure.find("there is no level 99; the game has levels 0 to 31"), std::string::npos)
        << m_Failure;
    EXPECT_EQ(PlayedIndex(), -1);
}

// Esc and P (and the pad's B and Start) pause the battle and resume it; the clock stops.
TEST_F(ScreenKeys, EscapePAndStartPauseTheBattleAndResumeIt)
{
    ASSERT_TRUE(RunToBattle(PilotScript::ToLevel(0))) << m_Failure;
    for (const auto& [pause, resume] : {std::pair{Key::Escape, Key::Escape}, std::pair{Key::P, Key::P},
                                        std::pair{Key::PadStart, Key::PadB}})
    {
        PressKey(pause);
        ASSERT_NE(Current<GameFlow::PauseMenu>(), nullptr) << static_cast<int>(pause);
        EXPECT_EQ(World().Time().TimeScale(), 0.0f) << "the match clock stops";
        EXPECT_FALSE(Current<GameFlow::PauseMenu>()->IsAskingToLeave());
        PressKey(resume);
        ASSERT_NE(Current<GameFlow::Hud>(), nullptr) << static_cast<int>(resume);
        EXPECT_EQ(World().Time().TimeScale(), 1.0f);
    }
}

// The battle screen's "<" asks before it leaves: the match pauses and the question comes up;
// keeping on plays on, and only the second click leaves.
TEST_F(ScreenKeys, TheHomeButtonAsksBeforeItLeavesTheMatch)
{
    ASSERT_TRUE(RunToBattle(PilotScript::ToLevel(0))) << m_Failure;
    ASSERT_TRUE(Press(Current<GameFlow::Hud>()->m_PlayAgainButton));
    Step(2);
    auto* asking = Current<GameFlow::PauseMenu>();
    ASSERT_NE(asking, nullptr) << "a stray click does not abandon the match";
    EXPECT_TRUE(asking->IsAskingToLeave());
    EXPECT_EQ(asking->m_TitleText->GetText(), GameFlow::PauseMenu::kLeaveTitle);
    EXPECT_EQ(World().Time().TimeScale(), 0.0f);
    EXPECT_EQ(Focused(), asking->DefaultFocus()) << "the focus starts on keep playing";
    ASSERT_TRUE(Press(asking->m_ContinueButton));
    ASSERT_TRUE(WaitFor<GameFlow::Hud>(30));
    EXPECT_EQ(PlayedIndex(), 0);
    ASSERT_TRUE(Press(Current<GameFlow::Hud>()->m_PlayAgainButton));
    Step(2);
    ASSERT_TRUE(Press(Current<GameFlow::PauseMenu>()->m_QuitButton));
    EXPECT_TRUE(WaitFor<GameFlow::MainMenu>(300));
    // Paused the normal way, the menu reads as it always did.
    Play(0);
    PressKey(Key::P);
    ASSERT_NE(Current<GameFlow::PauseMenu>(), nullptr);
    EXPECT_EQ(Current<GameFlow::PauseMenu>()->m_TitleText->GetText(), GameFlow::PauseMenu::kPausedTitle);
}

// F11 turns the stored fullscreen setting over on any screen (the window follows the setting);
// the settings' switch shows it, even when F11 comes while the settings are open, and the
// switch turns it back.
TEST_F(ScreenKeys, F11AndTheSettingsSwitchTurnTheStoredFullscreenSettingOver)
{
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    ASSERT_FALSE(Save().Fullscreen());
    PressKey(Key::F11);
    EXPECT_TRUE(Save().Fullscreen());
    Ui().Show<GameFlow::SettingsMenu>(true);
    Step(2);
    engine::Toggle& toggle = *Current<GameFlow::SettingsMenu>()->m_FullscreenToggle;
    EXPECT_TRUE(toggle.IsOn());
    PressKey(Key::F11);
    EXPECT_FALSE(Save().Fullscreen());
    EXPECT_FALSE(toggle.IsOn()) << "the open settings follow F11";
    ASSERT_TRUE(Press(&toggle));
    EXPECT_TRUE(Save().Fullscreen());
    ASSERT_NE(Current<GameFlow::SettingsMenu>(), nullptr) << "F11 and the switch leave the settings open";
}

// The pause menu shows every control with its keys and pad button.
TEST_F(ScreenKeys, ThePauseMenuShowsTheControls)
{
    ASSERT_TRUE(RunToBattle(PilotScript::ToLevel(0))) << m_Failure;
    PressKey(Key::P);
    const GameFlow::PauseMenu* pause = Current<GameFlow::PauseMenu>();
    ASSERT_NE(pause, nullptr);
    std::vector<engine::TextLabel*> labels;
    pause->GetSceneObject().GetComponentsInChildren<engine::TextLabel>(labels);
    const auto shown = [&](const char* text)
    {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const engine::TextLabel* l)
                           { return l->GetText() == text && l->GetSceneObject().IsActiveInHierarchy(); });
    };
    for (const GameFlow::ControlLine& control : GameFlow::Controls::Table())
    {
        EXPECT_TRUE(shown(control.action)) << control.action;
        EXPECT_TRUE(shown(control.keyboard)) << control.keyboard;
    }
}

// The mouse through the window's input bridge: after a lost match, the MENU button and then the
// first click on an upgrade card, each a click as the window reports it (down, a few frames, up).
TEST_F(ScreenKeys, TheFirstClickBackOnTheMenuAfterALossBuys)
{
    app::InputBridge bridge(engine::InputSystem::Of(World()));
    const float height = static_cast<float>(engine::Display::Of(World()).GetHeight());
    const auto click = [&](const engine::Component& widget)
    {
        const engine::Vector2 at = widget.GetComponent<engine::RectTransform>()->GetScreenRect().Center();
        engine::PlatformEvent e;
        e.button = 1;
        e.x = at.x;
        e.y = height - at.y;
        e.type = engine::PlatformEventType::PointerDown;
        bridge.Feed(e, height);
        Step(3);
        e.type = engine::PlatformEventType::PointerUp;
        bridge.Feed(e, height);
        Step();
    };
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    Play(0);
    Asset<IntEventChannelSO>("data/channels/GoldCollected")->RaiseEvent(500);
    Match().Lose();
    ASSERT_TRUE(WaitFor<GameFlow::GameoverScreen>());
    click(*Current<GameFlow::GameoverScreen>()->m_GoToMainMenuButton);
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    const std::int32_t gold = Wallet().TotalGold();
    click(Card("Speed"));
    EXPECT_EQ(Card("Speed").m_Level, 2) << "the first click was lost";
    EXPECT_LT(Wallet().TotalGold(), gold);
}

// Esc and the pad's B close the main menu's popups, back to the menu with its focus.
TEST_F(ScreenKeys, EscapeAndBCloseThePopups)
{
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    for (const Key back : {Key::Escape, Key::PadB})
    {
        Ui().Show<GameFlow::SettingsMenu>(true);
        Step(2);
        ASSERT_NE(Current<GameFlow::SettingsMenu>(), nullptr);
        PressKey(back);
        EXPECT_NE(Current<GameFlow::MainMenu>(), nullptr) << "settings, " << static_cast<int>(back);
        Ui().Show<GameFlow::ShopView>(true);
        Step(2);
        ASSERT_NE(Current<GameFlow::ShopView>(), nullptr);
        PressKey(back);
        ASSERT_NE(Current<GameFlow::MainMenu>(), nullptr) << "shop, " << static_cast<int>(back);
        EXPECT_EQ(Focused(), Current<GameFlow::MainMenu>()->DefaultFocus());
    }
}

TEST_F(ScreenKeys, EscapeLeavesTheLevelSelectAndAsksBeforeQuittingFromTheMainMenu)
{
    ASSERT_TRUE(WaitFor<GameFlow::MainMenu>());
    PressKey(Key::Escape);
    ASSERT_NE(Current<GameFlow::QuitConfirm>(), nullptr) << "Esc on the main menu asks to quit";
    EXPECT_EQ(Focused(), Current<GameFlow::QuitConfirm>()->DefaultFocus()) << "cancel is the safe default";
    PressKey(Key::Enter);
    ASSERT_NE(Current<GameFlow::MainMenu>(), nullptr) << "Enter on cancel keeps the game";
    EXPECT_FALSE(Ui().QuitRequested());
    ASSERT_TRUE(Press(Current<GameFlow::MainMenu>()->m_StartButton));
    ASSERT_TRUE(WaitFor<GameFlow::LevelSelectionScreen>(120));
    PressKey(Key::Escape);
    EXPECT_TRUE(WaitFor<GameFlow::MainMenu>(120));
    PressKey(Key::Escape);
    PressKey(Key::Left);
    EXPECT_EQ(Focused(), static_cast<engine::Selectable*>(
                             Current<GameFlow::QuitConfirm>()->m_QuitButton->m_Button.Get()));
    PressKey(Key::Enter);
    EXPECT_TRUE(Ui().QuitRequested()) << "quit, confirmed, asks the session's driver to end";
}

} // namespace
