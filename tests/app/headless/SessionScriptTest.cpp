/*
 * Checks the text form of session scripts first, then their run against a real game session. The
 * parsing tests need no game: one script holds accepted steps, a table holds rejected ones with
 * their messages. The fixture's tests hand their script to Run, which boots a session and lets the
 * runner and the game's frames take turns. Afterwards they read the printed output that Run
 * returned, or ask the runner, which the fixture keeps, whether and why the script failed.
 */
#include "app/headless/SessionScript.h"

#include "app/headless/ScriptRunner.h"
#include "app/headless/ScriptSteps.h"
#include "engine/scene/World.h"
#include "engine/testing/TempDirectory.h"
#include "game/session/GameSession.h"

#include <gtest/gtest.h>

namespace
{

TEST(AutoplayScript, ReadsEveryKindOfStep)
{
    const auto script =
        SessionScript::Parse("# a comment\n"
                             "wait 2.5s\n"
                             "wait 30 frames\n"
                             "\n"
                             "expect LevelCompleteScreen|GameoverScreen within 90s   # either\n"
                             "press \"Blast Radius\" within 2s\n"
                             "press LevelSelectButton#2\n"
                             "tap\n"
                             "tap 100 200\n"
                             "hold -1 0.5 1.5s\n"
                             "autoplay on\n"
                             "dump\n"
                             "print reached the menu\n"
                             "quit\n"
                             "key Return\n"
                             "pad Start\n",
                             "s.script");
    ASSERT_TRUE(script) << script.Error();
    const auto& steps = script.Value().steps;
    // Sixteen lines of text give fourteen steps: the comment line and the blank line produce none,
    // so the indices below count steps, not lines.
    ASSERT_EQ(steps.size(), 14u);
    // The name is a C string, so the text is compared here and not the address.
    EXPECT_STREQ(steps[0].type->name, "wait");
    EXPECT_FLOAT_EQ(steps[0].seconds, 2.5f);
    EXPECT_EQ(steps[1].frames, 30);
    EXPECT_EQ(steps[2].line, 5);
    // The bar separates alternatives. The remark after the time is dropped, so it ends up neither
    // in the names nor in the limit.
    EXPECT_EQ(steps[2].names, (std::vector<std::string>{"LevelCompleteScreen", "GameoverScreen"}));
    EXPECT_FLOAT_EQ(steps[2].seconds, 90.0f);
    // Quotes hold a name with a space together as one name and are not part of it.
    EXPECT_EQ(steps[3].names, std::vector<std::string>{"Blast Radius"});
    EXPECT_FLOAT_EQ(steps[3].seconds, 2.0f);
    // A tap may stand without a position; hasPoint is what tells the two forms apart.
    EXPECT_FALSE(steps[5].hasPoint);
    EXPECT_TRUE(steps[6].hasPoint);
    EXPECT_EQ(steps[6].point, (engine::Vector2{100.0f, 200.0f}));
    // Hold stores the stick's x and y in the same field as a tap's pixels, and the time it is held
    // in seconds.
    EXPECT_EQ(steps[7].point, (engine::Vector2{-1.0f, 0.5f}));
    EXPECT_FLOAT_EQ(steps[7].seconds, 1.5f);
    EXPECT_TRUE(steps[8].on);
    // Print takes the rest of its line as one text, spaces included, without quotes.
    EXPECT_EQ(steps[10].names, std::vector<std::string>{"reached the menu"});
    EXPECT_STREQ(steps[11].type->name, "quit");
    EXPECT_STREQ(steps[12].type->name, "key");
    EXPECT_EQ(steps[12].names, std::vector<std::string>{"Return"});
    EXPECT_EQ(steps[13].names, std::vector<std::string>{"Start"});
}

// A script the parser must refuse and the whole message it must give for it.
struct BadScript
{
    const char* text;
    const char* expected;
};

TEST(AutoplayScript, MistakesNameFileLineAndStep)
{
    const BadScript cases[] = {
        {"jump 3",
         "s.script:1: step 'jump 3': unknown step 'jump' (steps: wait, expect, press, tap, hold, key, pad, "
         "autoplay, level, dump, print, quit)"},
        {"key Esc", "s.script:1: step 'key Esc': expected a key: W, A, S, D, Up, Down, Left, Right, Space, "
                    "Return (Enter), "
                    "Escape, Backspace, P, F11, M, I, J, K, L"},
        {"pad",
         "s.script:1: step 'pad': expected a pad button: A, B, X, Y, Start, Back, Up, Down, Left, Right"},
        {"wait", "s.script:1: step 'wait': expected a time such as '2.5s' or '30 frames'"},
        {"wait 2", "s.script:1: step 'wait 2': expected a time such as '2.5s' or '30 frames'"},
        {"\n\nexpect", "s.script:3: step 'expect': expected a screen name, such as MainMenu"},
        {"expect MainMenu soon",
         "s.script:1: step 'expect MainMenu soon': expected 'within' and a time in seconds "
         "after the name"},
        {"press", "s.script:1: step 'press': expected a button name, such as PlayButton"},
        {"tap 3", "s.script:1: step 'tap 3': expected nothing or the tap's x and y in pixels"},
        {"hold 2 0 1s",
         "s.script:1: step 'hold 2 0 1s': expected the stick's x and y (each from -1 to 1) and a "
         "time, such as 'hold 0 1 2s'"},
        {"autoplay maybe", "s.script:1: step 'autoplay maybe': expected 'on' or 'off'"},
        {"dump all", "s.script:1: step 'dump all': unexpected 'all'"},
    };
    for (const BadScript& c : cases)
    {
        const auto script = SessionScript::Parse(c.text, "s.script");
        ASSERT_FALSE(script) << c.text;
        EXPECT_EQ(script.Error(), c.expected);
    }
}

class AutoplaySession : public ::testing::Test
{
protected:
    // Runs `text` on a fresh session of the real game; returns the printed output.
    std::string Run(const std::string& text)
    {
        auto parsed = SessionScript::Parse(text, "t.script");
        // Run returns a string, which rules out the ASSERT macros, as they need a void function;
        // EXPECT records the failure instead.
        EXPECT_TRUE(parsed) << parsed.Error();
        // Kept in the fixture and not in a local, so the script lives as long as the runner built
        // from it.
        script = parsed.Value();
        GameSessionOptions options;
        // The fixture is built anew for each test and its directory with it, so no test starts
        // from what another one stored.
        options.notesDirectory = data.Path();
        session = std::make_unique<GameSession>(options);
        const engine::Status booted = session->Boot();
        EXPECT_TRUE(booted) << booted.Error();
        std::string out;
        // The callback refers to the local string, while the runner lives on in the fixture. Once
        // Run has returned, the runner may be asked for its state but must not run further steps
        // that print.
        runner = std::make_unique<ScriptRunner>(*session, script, [&](const std::string& s) { out += s; });
        // The limit of 3600 frames ends the loop for a script that never finishes.
        for (int frame = 0; frame < 60 * 60; ++frame)
        {
            // The runner acts before the frame, so the frame that follows already sees its input.
            // When the last step is done or the game has quit, the loop ends without another
            // frame.
            runner->BeforeFrame();
            if (runner->Done() || session->HasQuit())
            {
                break;
            }
            session->Frame();
        }
        return out;
    }

    // Members are destroyed in reverse order: the runner goes before the session it drives, and
    // the session before the directory it was given. Keep this order when adding members.
    engine::testing::TempDirectory data{"gb-script"};
    SessionScript script;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ScriptRunner> runner;
};

// Presses go through the screen like a finger: the settings button opens the settings, whose
// widgets the dump lists with their texts, states, focus and rectangles (window pixels of the
// default 540x960, origin bottom-left).
TEST_F(AutoplaySession, PressesButtonsAndDumpsTheShownWidgets)
{
    const std::string out = Run("expect MainMenu within 30s\n"
                                "press SettingsButton\n"
                                "expect SettingsMenu\n"
                                "dump\n"
                                "press DONE\n"
                                "expect MainMenu\n"
                                "print back\n");
    EXPECT_FALSE(runner->Failed()) << runner->Error();
    // The two raw strings join into one piece of JSON, so the order of the fields and the form of
    // the numbers must match the dump exactly. The rectangle is centred: 155 + 230 / 2 = 270, half
    // of the 540 pixels. The play button below agrees with 110 + 320 / 2 = 270.
    EXPECT_NE(
        out.find(R"({"screen":"SettingsMenu","name":"DoneButton","text":"DONE","shown":true,)"
                 R"("interactable":true,"focused":false,"x":155.0,"y":157.5,"width":230.0,"height":75.0})"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find(R"({"screen":"MainMenu","name":"PlayButton","text":"PLAY","shown":true,)"
                 R"("interactable":true,"focused":false,"x":110.0,"y":182.5,"width":320.0,"height":105.0})"),
        std::string::npos)
        << "the menu stays visible under the settings, the focus on the settings";
    EXPECT_NE(out.find(R"("name":"MusicToggle","text":"","shown":true,"interactable":true,"focused":true)"),
              std::string::npos)
        << "the settings' first switch has the focus";
    // The word and its line break make five characters. The print is the last step, so it is
    // reached only if the main menu came back before it.
    EXPECT_EQ(out.substr(out.size() - 5), "back\n") << "pressed by its label, the done button led back";
}

// The step right after a press sees what the press did: a dump straight after a press once showed
// the screen from before the click, which read as a press the game had swallowed.
TEST_F(AutoplaySession, TheStepAfterAPressSeesWhatThePressDid)
{
    // Nothing stands between the press and the dump on purpose: a wait or an expect there would
    // give the settings time to open and hide what is tested.
    const std::string out = Run("expect MainMenu within 30s\n"
                                "press SettingsButton\n"
                                "dump\n");
    EXPECT_FALSE(runner->Failed()) << runner->Error();
    EXPECT_NE(out.find(R"({"screen":"SettingsMenu","name":"DoneButton")"), std::string::npos) << out;
}

TEST_F(AutoplaySession, AScreenThatDoesNotComeStopsTheScriptAtItsStep)
{
    Run("expect MainMenu within 30s\n"
        "\n"
        "expect ShopView within 1s\n"
        "print never\n");
    ASSERT_TRUE(runner->Failed());
    EXPECT_EQ(runner->Error(),
              "t.script:3: step 'expect ShopView within 1s': the screen shown is MainMenu after 1 s");
}

TEST_F(AutoplaySession, AMissingButtonNamesTheButtonsThatAreShown)
{
    Run("expect MainMenu within 30s\n"
        "press ResumeButton within 0.5s\n");
    ASSERT_TRUE(runner->Failed());
    // Only the beginning and one entry are compared, as the rest lists whatever else the menu
    // shows.
    EXPECT_NE(runner->Error().find(
                  "t.script:2: step 'press ResumeButton within 0.5s': no such button is shown; shown: "),
              std::string::npos)
        << runner->Error();
    EXPECT_NE(runner->Error().find("PlayButton (\"PLAY\")"), std::string::npos) << runner->Error();
}

TEST_F(AutoplaySession, ALockedLevelCannotBePressed)
{
    // The session starts without progress, so the third level is still locked. The message differs
    // from that for a missing button, because here the name was found and only the press is
    // impossible.
    Run("expect MainMenu within 30s\n"
        "press PlayButton\n"
        "expect LevelSelectionScreen\n"
        "press LevelSelectButton#3 within 1s\n");
    ASSERT_TRUE(runner->Failed());
    EXPECT_EQ(runner->Error(),
              "t.script:4: step 'press LevelSelectButton#3 within 1s': the button is shown but cannot "
              "be pressed (locked or disabled)");
}

} // namespace
