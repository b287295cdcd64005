/*
 * Defines the script's commands as a table that pairs a parser with a run function. The parser
 * checks the words and fills the ScriptStep; ScriptRunner::BeforeFrame then calls the run function
 * before each frame until it returns true. Run functions keep nothing between calls themselves:
 * they tell how far they are from the runner's step clock, its started flag and the finger. Input
 * the game must notice is spread over frames: down, then up, then done. Find, Names and Reference
 * read the same table, so a new row shows up in all three.
 */
#include "app/headless/ScriptSteps.h"

#include "app/headless/ScriptRunner.h"
#include "app/headless/SessionScript.h"
#include "app/headless/WidgetDump.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "game/session/GameSession.h"
#include "game/ui/ILevelSequence.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/View.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace
{

using engine::Status;
using Words = std::vector<std::string>;

// ---- reading the words ------------------------------------------------------------------

template <typename T>
bool Number(const std::string& text, T& out)
{
    // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
    // character it cannot use, so the end is compared too: "2x" fails instead of reading as 2.
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool IsSecondsUnit(const std::string& unit)
{
    return unit == "s" || unit == "sec" || unit == "seconds" || unit == "second";
}

bool IsFramesUnit(const std::string& unit)
{
    return unit == "f" || unit == "frames" || unit == "frame";
}

// "2.5s", "2.5 s" read as seconds; "30f"/"30 frames" as frames. Consumes the words it used.
// Anything past an hour (or 10^9 frames) is refused: a typo must not hang a run.
Status Duration(const Words& words, std::size_t& at, float& seconds, std::int64_t& frames)
{
    // Seconds knows this message by its first word, so a new wording must still begin with
    // "expected".
    const Status bad = Status::Fail("expected a time such as '2.5s' or '30 frames'");
    if (at >= words.size())
    {
        return bad;
    }
    std::string word = words[at];
    std::string unit;
    // These are the characters a number may hold, e being for exponents. "2.5s" splits into "2.5"
    // and "s", while "2.5" has no other character and takes the next word as its unit.
    const std::size_t digits = word.find_first_not_of("0123456789.+-e");
    if (digits != std::string::npos)
    {
        // The unit must be cut off first, as the next line shortens the string it comes from.
        unit = word.substr(digits);
        word = word.substr(0, digits);
    }
    else if (at + 1 < words.size())
    {
        unit = words[++at];
    }
    double value = 0.0;
    // A word that does not start like a number, such as "soon", has left `word` empty by now and
    // fails here, as a negative time does.
    if (!Number(word, value) || !(value >= 0.0))
    {
        return bad;
    }
    ++at;
    if (IsSecondsUnit(unit))
    {
        if (value > ScriptSteps::kMaxSeconds)
        {
            return Status::Fail("a time of at most 3600 s (one hour) is allowed");
        }
        seconds = static_cast<float>(value);
        return Status::Ok();
    }
    // Frames must be whole and above 0, because a step with 0 frames is read as one timed in
    // seconds. So "0s" is allowed, but "0 frames" and "1.5 frames" are not.
    if (IsFramesUnit(unit) && value == std::floor(value) && value > 0.0)
    {
        if (value > static_cast<double>(ScriptSteps::kMaxFrames))
        {
            return Status::Fail("at most 1000000000 frames are allowed");
        }
        frames = static_cast<std::int64_t>(value);
        return Status::Ok();
    }
    return bad;
}

// A patience in seconds only (after 'within', or a hold's time).
Status Seconds(const Words& words, std::size_t& at, float& seconds, const char* expected)
{
    // Duration sets either the seconds or the frames, so a count above 0 afterwards means the time
    // was given in frames, which is refused here.
    std::int64_t frames = 0;
    const Status read = Duration(words, at, seconds, frames);
    if (!read)
    {
        // Only the general message gives way to the caller's more exact one; the message about the
        // one-hour limit passes through unchanged.
        return read.Error().rfind("expected", 0) == 0 ? Status::Fail(expected) : read;
    }
    return frames > 0 ? Status::Fail(expected) : Status::Ok();
}

std::vector<std::string> Alternatives(const std::string& word)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // A bar at the end puts `start` at word.size(), where substr still gives an empty piece. Empty
    // pieces are dropped, so "A||B|" gives A and B.
    while (start <= word.size())
    {
        const std::size_t bar = word.find('|', start);
        const std::string name =
            word.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!name.empty())
        {
            names.push_back(name);
        }
        if (bar == std::string::npos)
        {
            break;
        }
        start = bar + 1;
    }
    return names;
}

Status NothingAfter(const Words& words, std::size_t at)
{
    return at < words.size() ? Status::Fail("unexpected '" + words[at] + "'") : Status::Ok();
}

// "Name#3" → ("Name", 3); "Name" → ("Name", 1).
std::pair<std::string, int> SplitIndex(const std::string& name)
{
    // The last # counts, and only when nothing but a number from 1 up follows it. Otherwise the
    // text stays whole, so "Slot#A" and "Slot#0" are looked up as plain names with index 1.
    const std::size_t hash = name.rfind('#');
    int n = 0;
    if (hash != std::string::npos && hash + 1 < name.size())
    {
        const char* end = name.data() + name.size();
        const auto r = std::from_chars(name.data() + hash + 1, end, n);
        if (r.ec == std::errc() && r.ptr == end && n >= 1)
        {
            return {name.substr(0, hash), n};
        }
    }
    return {name, 1};
}

// The shown screen's name, or empty; read every frame while a step waits for a screen, so no copy.
std::string_view ShownScreen(GameSession& session)
{
    // The result points into the object's own name, so it is for use at once and must not be kept
    // for a later frame.
    const GameFlow::View* view = session.CurrentView();
    return view ? std::string_view(view->GetSceneObject().GetName()) : std::string_view();
}

// ---- the steps --------------------------------------------------------------------------

Status ParseWait(const Words& words, ScriptStep& step)
{
    std::size_t at = 1;
    const Status read = Duration(words, at, step.seconds, step.frames);
    return read ? NothingAfter(words, at) : read;
}

bool RunWait(ScriptRunner& runner, const ScriptStep& step)
{
    // A frame count of 0 means the wait was given in seconds. For 30 frames the first call sees 0
    // frames passed, and the step ends in the call that sees 30.
    return step.frames > 0 ? runner.FramesInStep() >= step.frames : runner.Elapsed() >= step.seconds;
}

Status ParseNamesWithin(const Words& words, ScriptStep& step, float patience, const char* what)
{
    // Set first, so it stands unless a 'within' replaces it: "expect A|B within 20s" gives the
    // names A and B and 20 seconds.
    step.seconds = patience;
    if (words.size() < 2)
    {
        return Status::Fail(std::string("expected ") + what);
    }
    step.names = Alternatives(words[1]);
    std::size_t at = 2;
    if (at < words.size())
    {
        const char* expected = "expected 'within' and a time in seconds after the name";
        if (words[at] != "within")
        {
            return Status::Fail(expected);
        }
        ++at;
        if (const Status read = Seconds(words, at, step.seconds, expected); !read)
        {
            return read;
        }
    }
    return NothingAfter(words, at);
}

Status ParseExpect(const Words& words, ScriptStep& step)
{
    return ParseNamesWithin(words, step, 10.0f, "a screen name, such as MainMenu");
}

bool RunExpect(ScriptRunner& runner, const ScriptStep& step)
{
    const std::string_view shown = ShownScreen(runner.Session());
    for (const std::string& name : step.names)
    {
        // Looked at before the clock, so a screen that appears just as the patience runs out still
        // counts.
        if (name == shown)
        {
            return true;
        }
    }
    if (runner.Elapsed() > step.seconds)
    {
        // Fail only records the error; the step still returns false, and the runner stops because
        // Done is now true.
        runner.Fail(step, (shown.empty() ? std::string("no screen is shown")
                                         : "the screen shown is " + std::string(shown)) +
                              " after " + std::to_string(static_cast<int>(step.seconds)) + " s");
    }
    return false;
}

Status ParsePress(const Words& words, ScriptStep& step)
{
    return ParseNamesWithin(words, step, 5.0f, "a button name, such as PlayButton");
}

// A click lands in the frame after the finger lifts, so a press or tap ends only once that frame
// has run: the next step (a dump, another press) then sees what the click did. Ending at the lift
// made a dump right after a press show the screen from before it, which read as a lost press.
bool LiftAndLetLand(ScriptRunner& runner)
{
    // Started means here that the finger has been lifted, not that it went down. A press thus
    // takes three calls: down, up, and this return.
    if (runner.Started())
    {
        return true;
    }
    runner.Finger().Up(runner.Session().GetWorld());
    runner.SetStarted();
    return false;
}

bool RunPress(ScriptRunner& runner, const ScriptStep& step)
{
    engine::World& world = runner.Session().GetWorld();
    // Once the finger is down the button is not looked up again, so the finger is lifted even if
    // the button vanishes under it.
    if (runner.Started() || runner.Finger().IsDown())
    {
        return LiftAndLetLand(runner);
    }
    bool locked = false;
    for (const std::string& alternative : step.names)
    {
        const auto [name, n] = SplitIndex(alternative);
        if (engine::Selectable* button = ScriptRunner::FindButton(runner.Session(), name, n))
        {
            // The first alternative that takes the finger wins. One that is shown but refuses it
            // is no failure yet: the other names and later frames are tried until the patience
            // ends.
            if (button->IsInteractable() && runner.Finger().DownOn(world, *button))
            {
                return false;
            }
            locked = true;
        }
    }
    // `locked` is worked out afresh in each call, so the message tells how things stand in the
    // last try, not earlier ones.
    if (runner.Elapsed() > step.seconds)
    {
        runner.Fail(step, locked ? "the button is shown but cannot be pressed (locked or disabled)"
                                 : "no such button is shown; shown: " + runner.ShownButtons());
    }
    return false;
}

Status ParseTap(const Words& words, ScriptStep& step)
{
    // The command itself is a word, so three words mean that x and y are given. A bare tap leaves
    // its place to RunTap, which can ask for the display's size.
    if (words.size() == 3)
    {
        if (!Number(words[1], step.point.x) || !Number(words[2], step.point.y))
        {
            return Status::Fail("expected the tap's x and y in pixels");
        }
        step.hasPoint = true;
        return Status::Ok();
    }
    return words.size() == 1 ? Status::Ok() : Status::Fail("expected nothing or the tap's x and y in pixels");
}

bool RunTap(ScriptRunner& runner, const ScriptStep& step)
{
    engine::World& world = runner.Session().GetWorld();
    if (runner.Started() || runner.Finger().IsDown())
    {
        return LiftAndLetLand(runner);
    }
    engine::Vector2 at = step.point;
    if (!step.hasPoint)
    {
        // Asked for when the tap happens, so the place fits the current size; with no display
        // service the default size is used.
        const engine::Display* display = world.FindService<engine::Display>();
        const engine::Vector2 size =
            display ? display->GetSize()
                    : engine::Vector2{static_cast<float>(engine::Display::kDefaultWidth),
                                      static_cast<float>(engine::Display::kDefaultHeight)};
        // On a display of 1000 by 2000 this is (500, 1100), a little above the centre, as y counts
        // from the bottom.
        at = {size.x * 0.5f, size.y * 0.55f};
    }
    runner.Finger().Down(world, at);
    return false;
}

Status ParseHold(const Words& words, ScriptStep& step)
{
    // The word count is tested first, so the words read after it exist. There may be five words,
    // since the time can be written as "2 s".
    if (words.size() < 4 || !Number(words[1], step.point.x) || !Number(words[2], step.point.y) ||
        std::fabs(step.point.x) > 1.0f || std::fabs(step.point.y) > 1.0f)
    {
        return Status::Fail(
            "expected the stick's x and y (each from -1 to 1) and a time, such as 'hold 0 1 2s'");
    }
    std::size_t at = 3;
    const Status read =
        Seconds(words, at, step.seconds, "expected how long to hold, in seconds, such as '2s'");
    return read ? NothingAfter(words, at) : read;
}

bool RunHold(ScriptRunner& runner, const ScriptStep& step)
{
    engine::InputSystem& input = engine::InputSystem::Of(runner.Session().GetWorld());
    // The stick is set in the first call only and centred once the time is up. A hold of 0 s does
    // both in the same call.
    if (!runner.Started())
    {
        input.SetGamepadStick(step.point);
        runner.SetStarted();
    }
    if (runner.Elapsed() >= step.seconds)
    {
        input.SetGamepadStick({});
        return true;
    }
    return false;
}

Status ParseKey(const Words& words, ScriptStep& step)
{
    // Refusing unknown names here is what lets RunKey use KeyNamed's result without testing it;
    // ParsePad does the same for RunPad.
    if (words.size() != 2 || !app::InputBridge::KeyNamed(words[1]))
    {
        return Status::Fail(std::string("expected a key: ") + app::InputBridge::KeyNames());
    }
    step.names.push_back(words[1]);
    return Status::Ok();
}

Status ParsePad(const Words& words, ScriptStep& step)
{
    if (words.size() != 2 || !app::InputBridge::PadButtonNamed(words[1]))
    {
        return Status::Fail(std::string("expected a pad button: ") + app::InputBridge::PadButtonNames());
    }
    step.names.push_back(words[1]);
    return Status::Ok();
}

// A key or pad button goes down before one frame and up before the next, as the window
// reports a quick press; the step ends after the frame of the release, as a press's does.
bool RunPlatformPress(ScriptRunner& runner, engine::PlatformEvent down, engine::PlatformEventType upType)
{
    const float height = static_cast<float>(engine::Display::Of(runner.Session().GetWorld()).GetHeight());
    // The frame count is the only record of progress: 0 sends the press, 1 the release, 2 ends the
    // step. This relies on one call for each frame, as a second call at 0 would send the press
    // twice.
    const std::int64_t frames = runner.FramesInStep();
    if (frames == 0)
    {
        runner.Bridge().Feed(down, height);
        return false;
    }
    if (frames == 1)
    {
        // Copied from the press, so that the release names the same key or button and differs only
        // in its type.
        engine::PlatformEvent up = down;
        up.type = upType;
        runner.Bridge().Feed(up, height);
        return false;
    }
    return true;
}

bool RunKey(ScriptRunner& runner, const ScriptStep& step)
{
    engine::PlatformEvent down;
    down.type = engine::PlatformEventType::KeyDown;
    down.key = *app::InputBridge::KeyNamed(step.names.front());
    return RunPlatformPress(runner, down, engine::PlatformEventType::KeyUp);
}

bool RunPad(ScriptRunner& runner, const ScriptStep& step)
{
    engine::PlatformEvent down;
    down.type = engine::PlatformEventType::PadButtonDown;
    down.padButton = *app::InputBridge::PadButtonNamed(step.names.front());
    return RunPlatformPress(runner, down, engine::PlatformEventType::PadButtonUp);
}

Status ParseAutoplay(const Words& words, ScriptStep& step)
{
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off"))
    {
        return Status::Fail("expected 'on' or 'off'");
    }
    step.on = words[1] == "on";
    return Status::Ok();
}

bool RunAutoplay(ScriptRunner& runner, const ScriptStep& step)
{
    // Ends in the same call, so the next step starts before the same frame and already has the bot
    // switched.
    runner.Session().SetAutoplay(step.on);
    return true;
}

Status ParseLevel(const Words& words, ScriptStep& step)
{
    // The step takes no 'within', so this patience is fixed. It covers both waiting for the level
    // select and waiting for its buttons.
    step.seconds = 10.0f;
    if (words.size() < 2 || !Number(words[1], step.level) || step.level < 0)
    {
        return Status::Fail("expected a level number of 0 or more");
    }
    return NothingAfter(words, 2);
}

// The level select's own way to start a level, which a locked button would refuse: the saved
// progress stays as it is, so any level can be tried.
bool RunLevel(ScriptRunner& runner, const ScriptStep& step)
{
    // The cast gives null for another screen as well as for none. Both cases, and a level select
    // without buttons, are waited out until the patience ends.
    auto* select = dynamic_cast<GameFlow::LevelSelectionScreen*>(runner.Session().CurrentView());
    if (!select || select->Buttons().empty())
    {
        if (runner.Elapsed() > step.seconds)
        {
            runner.Fail(step, "the level select did not show its levels; the screen shown is " +
                                  std::string(ShownScreen(runner.Session())));
        }
        return false;
    }
    const GameFlow::ILevelSequence* sequence = GameFlow::ILevelSequence::Find(runner.Session().GetWorld());
    const std::int32_t count = sequence ? sequence->LevelCount() : 0;
    // Checked here because the parser has no session to ask for the count. With 10 levels, level
    // 10 fails at once, as waiting would not help.
    if (step.level >= count)
    {
        runner.Fail(step, "there is no level " + std::to_string(step.level) + "; the game has levels 0 to " +
                              std::to_string(count - 1));
        return false;
    }
    select->OnClick(step.level);
    return true;
}

Status ParseBare(const Words& words, ScriptStep&)
{
    return NothingAfter(words, 1);
}

bool RunDump(ScriptRunner& runner, const ScriptStep&)
{
    // Collected before the next frame runs, so it shows what the last frame left behind.
    runner.Print(WidgetDump::ToJsonLines(WidgetDump::Collect(runner.Session().GetWorld())));
    return true;
}

Status ParsePrint(const Words&, ScriptStep& step)
{
    // Taken from step.text rather than the words, so step.text must be filled before this parser
    // runs. The 6 is the length of "print " with its space: "print hi" keeps "hi", and a bare
    // "print" gives an empty line.
    step.names.push_back(step.text.size() > 6 ? step.text.substr(6) : std::string());
    return Status::Ok();
}

bool RunPrint(ScriptRunner& runner, const ScriptStep& step)
{
    runner.Print(step.names.front() + "\n");
    return true;
}

bool RunQuit(ScriptRunner& runner, const ScriptStep&)
{
    runner.Session().Quit();
    // Moves the runner past its last step, so Done is true although this step returns false, and
    // no step after it runs.
    runner.End();
    return false;
}

} // namespace

const std::vector<ScriptStepType>& ScriptSteps::All()
{
    // Each row holds the name, the usage, the help, the parser and the run function, in that
    // order. The table is built on first use and does not change afterwards, so the pointers Find
    // gives out stay valid.
    static const std::vector<ScriptStepType> steps = {
        {"wait", "wait 2.5s | wait 30 frames", "lets that much real time (or that many frames) pass",
         &ParseWait, &RunWait},
        {"expect", "expect MainMenu[|Other...] [within 10s]",
         "waits for one of the screens to be shown (default patience 10 s)", &ParseExpect, &RunExpect},
        {"press", "press PlayButton[|Other...] [within 5s]",
         "presses a shown button or switch by object name or label (\"#n\" for the n-th) like a finger",
         &ParsePress, &RunPress},
        {"tap", "tap [x y]",
         "a short touch at x y pixels (origin bottom-left; default the middle of the field)", &ParseTap,
         &RunTap},
        {"hold", "hold x y 1.5s", "holds the movement stick at x y (each -1 to 1) that long, then centres it",
         &ParseHold, &RunHold},
        {"key", "key Return",
         "presses a key as the window reports it (Up, Down, Left, Right, Return, Space,"
         " Escape, P, F11, W, A, S, D, Backspace)",
         &ParseKey, &RunKey},
        {"pad", "pad A", "presses a gamepad button (A, B, X, Y, Start, Back, Up, Down, Left, Right)",
         &ParsePad, &RunPad},
        {"autoplay", "autoplay on|off", "the autoplay bot plays the player's side of the battles, or stops",
         &ParseAutoplay, &RunAutoplay},
        {"level", "level N",
         "on the level select, starts level N as its button would, even a locked one (progress unchanged)",
         &ParseLevel, &RunLevel},
        {"dump", "dump",
         "prints the shown screen's widgets as JSON lines: text, state, focus, rectangle (x y width height in"
         " window pixels, origin bottom-left as for tap)",
         &ParseBare, &RunDump},
        {"print", "print some text", "prints a line (a marker for whoever watches)", &ParsePrint, &RunPrint},
        {"quit", "quit", "the game's quit; the script ends", &ParseBare, &RunQuit},
    };
    return steps;
}

const ScriptStepType* ScriptSteps::Find(const std::string& name)
{
    for (const ScriptStepType& type : All())
    {
        // The spelling must match exactly, capitals included; an unknown name ends in null, which
        // the caller has to test for.
        if (name == type.name)
        {
            return &type;
        }
    }
    return nullptr;
}

std::string ScriptSteps::Names()
{
    std::string names;
    for (const ScriptStepType& type : All())
    {
        names += (names.empty() ? "" : ", ") + std::string(type.name);
    }
    return names;
}

std::string ScriptSteps::Reference()
{
    std::string text;
    for (const ScriptStepType& type : All())
    {
        std::string usage = type.usage;
        // Pads the usage to 42 characters so that the help texts line up: "dump" gets 38 spaces.
        // Taking the larger size matters because resize would cut off a longer usage.
        usage.resize(std::max<std::size_t>(usage.size(), 42), ' ');
        text += "  " + usage + "  " + type.help + "\n";
    }
    return text;
}
