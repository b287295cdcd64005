/*
 * Turns the command line into AppOptions and writes the help texts. Parsing has three passes: the
 * arguments are read one by one through the option table, the mode is then chosen from the options
 * together, and last each given option is checked against that mode and its other needs. Because
 * the checks come after the reading, the order of options on the line doesn't decide whether they
 * fit. The usage text is built from the same table, so one new row there both parses and documents
 * an option.
 */
#include "app/headless/CommandLine.h"

#include "app/headless/ScriptSteps.h"
#include "game/ui/Controls.h"

#include <algorithm>
#include <charconv>

namespace app
{

namespace
{

using engine::Status;

// The mode's number is the bit's place, so a mode of value 3 gives 8. Values must stay below 32 to
// fit the mask.
constexpr std::uint32_t Bit(AppMode mode)
{
    return 1u << static_cast<unsigned>(mode);
}
constexpr std::uint32_t kDesktop = Bit(AppMode::Desktop);
constexpr std::uint32_t kHeadless = Bit(AppMode::Headless);
constexpr std::uint32_t kBatch = Bit(AppMode::Batch);
constexpr std::uint32_t kScript = Bit(AppMode::Script);
constexpr std::uint32_t kReplay = Bit(AppMode::Replay);
constexpr std::uint32_t kDump = Bit(AppMode::DumpSave);
constexpr std::uint32_t kBalance = Bit(AppMode::Balance);
// A new mode without a window belongs in this list: --headless uses it as its mask and would be
// refused together with a mode missing here.
constexpr std::uint32_t kNoWindow = kHeadless | kBatch | kScript | kReplay | kDump | kBalance;
constexpr std::uint32_t kEvery = kDesktop | kNoWindow;

// How the refusal names a mode: the option that chose it.
const char* ModeToken(AppMode mode)
{
    switch (mode)
    {
    case AppMode::Desktop:
        return "the window (no --headless)";
    case AppMode::Headless:
        return "--headless";
    case AppMode::Batch:
        // No option of its own chooses this mode; it comes from --headless with a match count
        // above 1, so the text names the count.
        return "--matches above 1";
    case AppMode::Script:
        return "--script";
    case AppMode::Replay:
        return "--replay";
    case AppMode::DumpSave:
        return "--dump-save";
    case AppMode::Balance:
        return "--balance";
    }
    return "?";
}

template <typename T>
bool ParseNumber(const std::string& text, T& out)
{
    // The whole text has to be used up: "12x", " 5", "+5" and the empty text all fail, and so does
    // a number too large for T. After "12x" the output already holds 12, so callers must not use
    // it when this returns false.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// ---- values -----------------------------------------------------------------------------

Status Level(const std::string* v, AppOptions& o)
{
    // Plain dereferences are fine in the readers of rows that name a value: ParseCommandLine
    // refuses a missing value before it calls them.
    int n = 0;
    if (!ParseNumber(*v, n) || n < 0)
    {
        return Status::Fail("option --level needs a level number of 0 or more, got '" + *v + "'");
    }
    o.level = n;
    return Status::Ok();
}

Status Levels(const std::string* v, AppOptions& o)
{
    // A range is split at the first dash: "0-5" gives 0 and 5, while "3" gives 3 and 3. "-3" fails
    // because the part before its dash is empty.
    const std::size_t dash = v->find('-');
    int first = 0;
    int last = 0;
    // The comma expression copies first into last once the number was read, and yields true
    // whatever the number is. A bare assignment would make level 0 count as a failed read.
    const bool read = dash == std::string::npos ? ParseNumber(*v, first) && (last = first, true)
                                                : ParseNumber(v->substr(0, dash), first) &&
                                                      ParseNumber(v->substr(dash + 1), last);
    // With first at 0 or more and last not below it, last needs no sign check of its own. "5-2" is
    // refused here.
    if (!read || first < 0 || last < first)
    {
        return Status::Fail("option --levels needs a level or a range of levels (3, or 0-5), got '" + *v + "'");
    }
    o.levels = std::make_pair(first, last);
    return Status::Ok();
}

Status Seed(const std::string* v, AppOptions& o)
{
    // There is no range test here. Whether a minus sign is accepted rests on the type of o.seed,
    // as std::from_chars takes one for signed types only.
    return ParseNumber(*v, o.seed)
               ? Status::Ok()
               : Status::Fail("option --seed needs a whole number of 0 or more, got '" + *v + "'");
}

Status Frames(const std::string* v, AppOptions& o)
{
    // The number is written into the options before its range is checked. A refused value goes no
    // further, since ParseCommandLine then returns the error and drops the options.
    return ParseNumber(*v, o.frames) && o.frames >= 1
               ? Status::Ok()
               : Status::Fail("option --frames needs a frame count of 1 or more, got '" + *v + "'");
}

Status Size(const std::string* v, AppOptions& o)
{
    // Built ahead because two different exits below share it: text that is not two numbers, and a
    // side out of range.
    const Status bad = Status::Fail(
        "option --size needs a width and height in pixels such as 1280x720 (each " +
        std::to_string(kMinimumSizeSide) + " to " + std::to_string(kMaximumSizeSide) + "), got '" + *v + "'");
    // Split at the first 'x', so "1280x720" gives 1280 and 720. In "1280x720x2" the second part is
    // "720x2", which ParseNumber refuses.
    const std::size_t x = v->find('x');
    if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
        !ParseNumber(v->substr(x + 1), o.height))
    {
        return bad;
    }
    for (const int side : {o.width, o.height})
    {
        if (side < kMinimumSizeSide || side > kMaximumSizeSide)
        {
            return bad;
        }
    }
    return Status::Ok();
}

Status Skill(const std::string* v, AppOptions& o)
{
    // The value alone can't show whether 0.75 was typed or is the default. With --balance that
    // matters, as a given skill replaces the usual three.
    o.skillGiven = true;
    // std::from_chars can read "nan" as a float; it is refused here because both comparisons are
    // false for it.
    return ParseNumber(*v, o.skill) && o.skill >= 0.0f && o.skill <= 1.0f
               ? Status::Ok()
               : Status::Fail("option --skill needs a number from 0 to 1, got '" + *v + "'");
}

Status Count(const char* name, const std::string& v, int& out)
{
    // Both ends count: 1 and 1000000 are accepted. The limits are tested after the number was
    // read, as out has no new value before that.
    return ParseNumber(v, out) && out >= 1 && out <= 1000000
               ? Status::Ok()
               : Status::Fail(std::string("option ") + name + " needs a count of 1 or more, got '" + v + "'");
}

Status Path(const char* name, const char* what, const std::string& v, std::string& out)
{
    // An empty text stands for "not given" elsewhere, as in ChooseMode, so accepting one would
    // silently drop the option. Whether the file or folder exists is not tested here.
    if (v.empty())
    {
        return Status::Fail(std::string("option ") + name + " needs " + what);
    }
    out = v;
    return Status::Ok();
}

// ---- what options need besides their mode -----------------------------------------------

const char* NeedsNothing(const AppOptions&)
{
    // Null means the option fits. Otherwise the text is the end of a sentence that CheckGiven
    // begins with "option" and the name. These checks run once the whole line is read and o.mode
    // is set, so they may look at any option and at the mode.
    return nullptr;
}

const char* NeedsScreenshot(const AppOptions& o)
{
    return o.screenshot.empty() ? "needs --screenshot (it counts the frames before the picture)" : nullptr;
}

const char* NeedsAutoplay(const AppOptions& o)
{
    // A balance run plays the bot without --autoplay being given, so its mode is enough here.
    return o.autoplay || o.mode == AppMode::Balance ? nullptr : "goes with --autoplay";
}

const char* NeedsAutoplayOrScript(const AppOptions& o)
{
    return o.autoplay || !o.script.empty() || o.mode == AppMode::Balance
               ? nullptr
               : "goes with --autoplay or --script (it sets the bot's skill)";
}

const char* NeedsGame(const AppOptions& o)
{
    return o.demo ? "cannot be combined with --demo (the renderer's test field has no menus or battles)"
                  : nullptr;
}

// A pilot script takes the game through the menus itself, as --level and --autoplay do.
const char* NeedsPilotAlone(const AppOptions& o)
{
    // The test field is checked first, so with --demo and --level both given the refusal names
    // --demo.
    if (o.demo)
    {
        return NeedsGame(o);
    }
    return o.level || o.autoplay
               ? "cannot be combined with --level or --autoplay (each takes the game through "
                 "the menus itself)"
               : nullptr;
}

const char* NeedsMatches(const AppOptions& o)
{
    // The match count decides, not the number of jobs: even --jobs 1 is refused for a single
    // match. "--jobs 4 --matches 10" passes in either order.
    return o.matches > 1 || o.mode == AppMode::Balance ? nullptr
                                                       : "needs --matches above 1 (one match runs on one thread)";
}

} // namespace

// One row an option: a table reads best whole, so it stays one function however long it grows.
const std::vector<OptionSpec>& OptionTable()
{
    // Built at the first call and kept until the program ends, so pointers to its rows stay valid.
    // A row holds the name, the word for its value (null for a switch), the help, the modes it
    // fits, its reader and its further needs. Usage prints the rows in this order.
    static const std::vector<OptionSpec> table = {
        {"--headless", nullptr, "play without a window: one match through the real menus, its result printed",
         kNoWindow,
         [](const std::string*, AppOptions& o)
         {
             // A switch has no value word, so its reader is handed a null pointer; that is why the
             // parameter has no name here.
             o.headless = true;
             return Status::Ok();
         },
         &NeedsNothing},
        {"--level", "N", "go to level N (0 = the first) through the menus; the saved progress is unchanged",
         kDesktop | kHeadless | kBatch, &Level, &NeedsGame},
        {"--seed", "S", "seed of the random generator (default 1)",
         kDesktop | kHeadless | kBatch | kScript | kBalance,
         &Seed, &NeedsNothing},
        {"--data-dir", "PATH",
         "folder of the saved progress and settings (default for the window: $XDG_DATA_HOME/groundbreak)"
         "\nheadless runs and scripts play on its saves; without it their saves stay in memory"
         "\nbatch and balance runs never touch saves: their notes go there (else to a temporary folder)",
         kDesktop | kHeadless | kBatch | kScript | kDump | kBalance,
         [](const std::string* v, AppOptions& o) { return Path("--data-dir", "a folder", *v, o.dataDir); },
         &NeedsNothing},
        {"--screenshot", "FILE", "render, save the picture as a PNG file and exit", kDesktop,
         [](const std::string* v, AppOptions& o)
         { return Path("--screenshot", "a file name", *v, o.screenshot); },
         &NeedsNothing},
        {"--frames", "N", "frames to run before the screenshot (default 60)", kDesktop, &Frames,
         &NeedsScreenshot},
        {"--size", "WxH",
         "the window's size in pixels (the window opens at it and keeps no other); without a window, the"
         "\nsize the screens are laid out for (default 540x960)",
         kDesktop | kHeadless | kScript, &Size, &NeedsNothing},
        {"--autoplay", nullptr, "the autoplay bot plays the player's side, through the real menus",
         kDesktop | kHeadless | kBatch,
         [](const std::string*, AppOptions& o)
         {
             o.autoplay = true;
             return Status::Ok();
         },
         &NeedsGame},
        {"--demo", nullptr, "show the renderer's test field instead of the game", kDesktop,
         [](const std::string*, AppOptions& o)
         {
             o.demo = true;
             return Status::Ok();
         },
         &NeedsNothing},
        {"--skill", "K", "the bot's skill from 0 (clumsy) to 1 (sharp) (default 0.75)"
         "\nwith --balance: play that skill only (default 0.5, 0.75 and 1)",
         kDesktop | kHeadless | kBatch | kScript | kBalance, &Skill, &NeedsAutoplayOrScript},
        {"--matches", "N", "play N autoplay matches (match i with seed S + i) and print a table"
         "\nwith --balance: matches a level and skill (default 60)",
         kHeadless | kBatch | kBalance,
         [](const std::string* v, AppOptions& o)
         {
             // Keeps a typed count apart from the default, which is different for a balance run
             // (60 for each level and skill).
             o.matchesGiven = true;
             return Count("--matches", *v, o.matches);
         },
         &NeedsAutoplay},
        {"--jobs", "J", "spread the matches over J threads (default 1)", kHeadless | kBatch | kBalance,
         [](const std::string* v, AppOptions& o) { return Count("--jobs", *v, o.jobs); }, &NeedsMatches},
        {"--report", "FILE", "write the autoplay matches' figures as JSON (one match or many)",
         kHeadless | kBatch,
         [](const std::string* v, AppOptions& o) { return Path("--report", "a file name", *v, o.report); },
         &NeedsAutoplay},
        {"--record", "FILE", "write the session's seed, input and state, frame by frame", kHeadless | kScript,
         [](const std::string* v, AppOptions& o) { return Path("--record", "a file name", *v, o.record); },
         &NeedsNothing},
        {"--sound-log", "FILE",
         "write the session's sound cues, one a line: the frame, the clip and 'loop' for music"
         "\nonly what would be heard: nothing muted by the settings, nothing over the voice limits",
         kHeadless | kScript,
         [](const std::string* v, AppOptions& o)
         { return Path("--sound-log", "a file name", *v, o.soundLog); },
         &NeedsNothing},
        {"--replay", "FILE", "play a recorded session again on the saves it began with and check every frame",
         kReplay,
         [](const std::string* v, AppOptions& o) { return Path("--replay", "a file name", *v, o.replay); },
         &NeedsNothing},
        {"--script", "FILE", "run a session script without a window (steps below)", kScript,
         [](const std::string* v, AppOptions& o) { return Path("--script", "a file name", *v, o.script); },
         &NeedsNothing},
        {"--pilot", "FILE",
         "in the window, play a session script's steps (below) as the player would; the mouse and the"
         "\nkeys still work (with --screenshot: a picture of any screen the steps reach)",
         kDesktop,
         [](const std::string* v, AppOptions& o) { return Path("--pilot", "a file name", *v, o.pilot); },
         &NeedsPilotAlone},
        {"--dump-save", nullptr, "print the saved values (of --data-dir) as JSON and exit", kDump,
         [](const std::string*, AppOptions& o)
         {
             o.dumpSave = true;
             return Status::Ok();
         },
         &NeedsNothing},
        {"--balance", "FILE",
         "play every level headless with the bot at skills 0.5, 0.75 and 1 and write the table of"
         "\nwins, falls and tile share per level and skill to FILE (Markdown)",
         kBalance,
         [](const std::string* v, AppOptions& o) { return Path("--balance", "a file name", *v, o.balance); },
         &NeedsNothing},
        {"--levels", "A-B", "with --balance: play levels A to B only (or one level A)", kBalance, &Levels,
         &NeedsNothing},
        {"--help", nullptr, "print this text", kEvery,
         [](const std::string*, AppOptions& o)
         {
             o.help = true;
             return Status::Ok();
         },
         &NeedsNothing},
        {"--version", nullptr, "print the version", kEvery,
         [](const std::string*, AppOptions& o)
         {
             o.version = true;
             return Status::Ok();
         },
         &NeedsNothing},
    };
    return table;
}

namespace
{

const OptionSpec* FindOption(const std::string& name)
{
    for (const OptionSpec& spec : OptionTable())
    {
        // Names must match exactly, so "--level=3" is unknown, and "-h" is the one short form. The
        // inner std::string makes the comparison look at the letters instead of the addresses.
        if (name == spec.name || (name == "-h" && std::string(spec.name) == "--help"))
        {
            return &spec;
        }
    }
    return nullptr;
}

// The mode the options choose; two options that each choose a mode are refused as a pair.
engine::Result<AppMode> ChooseMode(const AppOptions& o)
{
    using R = engine::Result<AppMode>;
    // Only options that choose a mode by themselves stand here. Headless, Batch and Desktop are
    // what remains when none of them was given.
    const std::pair<bool, AppMode> chosen[] = {{!o.replay.empty(), AppMode::Replay},
                                               {!o.script.empty(), AppMode::Script},
                                               {o.dumpSave, AppMode::DumpSave},
                                               {!o.balance.empty(), AppMode::Balance}};
    const std::pair<bool, AppMode>* first = nullptr;
    for (const auto& c : chosen)
    {
        if (!c.first)
        {
            continue;
        }
        // The pair is named in the order of the array, not of the command line: --balance with
        // --replay is refused as "option --replay cannot be combined with --balance".
        if (first)
        {
            return R::Fail(std::string("option ") + ModeToken(first->second) + " cannot be combined with " +
                           ModeToken(c.second));
        }
        first = &c;
    }
    if (first)
    {
        return R::Ok(first->second);
    }
    // Looked at after the modes above, so --headless may go along with --script or --balance
    // without changing the mode. --matches 5 without --headless ends in Desktop, where CheckGiven
    // refuses it.
    if (o.headless)
    {
        return R::Ok(o.matches > 1 ? AppMode::Batch : AppMode::Headless);
    }
    return R::Ok(AppMode::Desktop);
}

Status CheckGiven(const OptionSpec& spec, const AppOptions& o)
{
    // The mode is tested before the needs, so an option in the wrong mode gets the message about
    // the mode and not one about a missing companion.
    if ((spec.modes & Bit(o.mode)) == 0)
    {
        if (o.mode == AppMode::Desktop)
        {
            return Status::Fail(
                std::string("option ") + spec.name +
                " is not used in the window; it goes with --headless or a mode without a window");
        }
        return Status::Fail(std::string("option ") + spec.name + " cannot be combined with " +
                            ModeToken(o.mode));
    }
    if (const char* missing = spec.needs(o))
    {
        return Status::Fail(std::string("option ") + spec.name + " " + missing);
    }
    return Status::Ok();
}

} // namespace

engine::Result<AppOptions> ParseCommandLine(const std::vector<std::string>& args)
{
    using R = engine::Result<AppOptions>;
    AppOptions o;
    std::vector<const OptionSpec*> given;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const OptionSpec* spec = FindOption(args[i]);
        if (!spec)
        {
            return R::Fail("unknown option '" + args[i] + "'");
        }
        const std::string* value = nullptr;
        if (spec->value)
        {
            // Without this check an option at the end of the line would read past the arguments.
            if (i + 1 >= args.size())
            {
                return R::Fail(std::string("option ") + spec->name + " needs a value (" + spec->value + ")");
            }
            // Moving i on keeps the value from being read as an option. The next argument is taken
            // whatever it looks like, so in "--report --jobs" the file name is "--jobs".
            value = &args[++i];
        }
        // An option given twice is read twice and the later value stays: "--level 2 --level 5"
        // leaves 5.
        if (const Status parsed = spec->parse(value, o); !parsed)
        {
            return R::Fail(parsed.Error());
        }
        given.push_back(spec);
    }
    // Help and version are answered whatever else was combined with them, as modes and needs are
    // not checked. Unknown options and bad values have already been refused above, even next to
    // --help.
    if (o.help || o.version)
    {
        return R::Ok(o);
    }
    auto mode = ChooseMode(o);
    if (!mode)
    {
        return R::Fail(mode.Error());
    }
    // Must be set before the loop below: CheckGiven and several of the needs read o.mode.
    o.mode = mode.Value();
    for (const OptionSpec* spec : given)
    {
        // The checks follow the order of the line and stop at the first misfit, so one reason is
        // reported at a time.
        if (const Status fits = CheckGiven(*spec, o); !fits)
        {
            return R::Fail(fits.Error());
        }
    }
    return R::Ok(o);
}

std::string Usage()
{
    std::string text = "usage: groundbreak [options]\n";
    for (const OptionSpec& spec : OptionTable())
    {
        std::string head = std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
        // Help texts start at column 24, or two spaces after a longer head. "  --seed S" has 10
        // characters and gets 14 spaces.
        head.resize(std::max<std::size_t>(head.size() + 2, 24), ' ');
        std::string help = spec.help;
        // A line break inside a help text is followed by 24 spaces to keep the column. The search
        // goes on just after the break, and the inserted spaces hold no break, so the loop ends.
        // The 24 must match the padding of the head above.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
        {
            help.insert(at + 1, std::string(24, ' '));
        }
        text += head + help + "\n";
    }
    text += "\ncontrols (the pause menu lists them too):\n";
    text += ControlsText();
    text += "\nsession script steps (--script FILE, one step a line, '#' starts a comment):\n";
    text += ScriptSteps::Reference();
    text += "\nexit codes: 0 done as asked; 1 a match, script step, replay or file failed (the reason on"
            " standard error);\n            2 the command line was refused;"
            " SIGINT, SIGTERM and SIGHUP close the session first, then end the run by that signal\n";
    return text;
}

std::string ControlsText()
{
    std::string text;
    // Pads a cell to the column's width but leaves at least two spaces, so a long entry pushes the
    // rest of its row to the right instead of running into it.
    const auto column = [](std::string cell, std::size_t width)
    {
        cell.resize(std::max(cell.size() + 2, width), ' ');
        return cell;
    };
    // The widths 16, 17 and 16 are repeated in the rows below and must change together with them.
    text += "  " + column("", 16) + column("keyboard", 17) + column("gamepad", 16) + "mouse / touch\n";
    for (const GameFlow::ControlLine& line : GameFlow::Controls::Table())
    {
        // Reading the first character tells an empty text, shown as "-", from a filled one. The
        // gamepad and touch texts must therefore not be null.
        text += "  " + column(line.action, 16) + column(line.keyboard, 17) +
                column(*line.gamepad ? line.gamepad : "-", 16) + (*line.touch ? line.touch : "-") + "\n";
    }
    return text;
}

std::string VersionText()
{
#ifdef GB_VERSION
    // GB_VERSION comes from the build and must expand to something that can be appended to a
    // std::string, such as a quoted text. Without it the name stands alone.
    return std::string("groundbreak ") + GB_VERSION;
#else
    return "groundbreak";
#endif
}

} // namespace app
