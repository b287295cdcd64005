/*
 * Turns the program's argument list into an AppOptions value, or into an error message for the
 * user. ParseCommandLine first reads one option at a time in a loop and checks each value by
 * itself; the checks after the loop then look at how the options fit together, so the order in
 * which they were typed does not matter there. The first problem found ends the parse. The usage
 * and version texts are built here too, independent of any parsed options.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace app
{

namespace
{
// Reads the whole of `text` as one number; true only if nothing is left over. "12" passes, while
// "12x", " 12" and "+12" fail, because std::from_chars skips no blanks and takes no plus sign. A
// number too large for T fails as well, through ec.
template <typename T>
bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}
} // namespace

// The defaults quoted in the text are typed by hand, so a change to one in AppOptions has to be
// repeated here.
std::string Usage()
{
    return "usage: groundbreak [options]\n"
           "  --headless            play without a window (a match with a printed result)\n"
           "  --level N             go straight to level N (0 = the first), saved progress unchanged\n"
           "  --seed S              seed of the random generator (default 1)\n"
           "  --data-dir PATH       folder for saved progress and settings\n"
           "                        (default: $XDG_DATA_HOME/groundbreak or ~/.local/share/groundbreak)\n"
           "  --screenshot FILE     render, save the picture as a PNG file and exit\n"
           "  --frames N            frames to run before the screenshot (default 60)\n"
           "  --autoplay            the autoplay bot plays the player's side, through the real menus\n"
           "  --demo                show the renderer's test field instead of the game\n"
           "  --skill K             the bot's skill from 0 (clumsy) to 1 (sharp) (default 0.75)\n"
           "  --matches N           autoplay: play N matches (match i with seed S + i), print a table\n"
           "  --jobs J              autoplay: spread the matches over J threads (default 1)\n"
           "  --report FILE         autoplay: write the matches' figures as JSON\n"
           "  --record FILE         headless: write the session's seed and input, frame by frame\n"
           "  --replay FILE         play a recorded session again and check every frame's state\n"
           "  --script FILE         headless: run a session script (wait, expect, press, tap, hold, dump, ...)\n"
           "  --dump-save           print the saved values (of --data-dir) as JSON and exit\n"
           "  --help                print this text\n"
           "  --version             print the version\n";
}

// GB_VERSION is a macro that must expand to a string; without it the bare name is returned.
std::string VersionText()
{
#ifdef GB_VERSION
    return std::string("groundbreak ") + GB_VERSION;
#else
    return "groundbreak";
#endif
}

engine::Result<AppOptions> ParseCommandLine(const std::vector<std::string>& args)
{
    using R = engine::Result<AppOptions>;
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        // Stays bound to the option's name even after value() moves i on, so the messages below
        // can still quote it.
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken whatever it looks like: in "--level --demo" the value
        // is "--demo", which then fails as a number. At the end of the list v stays empty and the
        // message says got ''.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size())
            {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
        {
            o.headless = true;
        }
        else if (a == "--help" || a == "-h")
        {
            o.help = true;
        }
        else if (a == "--version")
        {
            o.version = true;
        }
        else if (a == "--demo")
        {
            o.demo = true;
        }
        else if (a == "--autoplay")
        {
            o.autoplay = true;
        }
        else if (a == "--level")
        {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
            {
                return R::Fail("option --level needs a level number of 0 or more, got '" + v + "'");
            }
            o.level = n;
        }
        else if (a == "--seed")
        {
            std::uint64_t s = 0;
            // The target is unsigned, so from_chars accepts no minus sign and "-1" fails without a
            // range check.
            if (!value(v) || !ParseNumber(v, s))
            {
                return R::Fail("option --seed needs a whole number of 0 or more, got '" + v + "'");
            }
            o.seed = s;
        }
        else if (a == "--data-dir")
        {
            if (!value(v) || v.empty())
            {
                return R::Fail("option --data-dir needs a folder");
            }
            o.dataDir = v;
        }
        else if (a == "--screenshot")
        {
            if (!value(v) || v.empty())
            {
                return R::Fail("option --screenshot needs a file name");
            }
            o.screenshot = v;
        }
        else if (a == "--frames")
        {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
            {
                return R::Fail("option --frames needs a frame count of 1 or more, got '" + v + "'");
            }
            o.frames = n;
        }
        else if (a == "--dump-save")
        {
            o.dumpSave = true;
        }
        else if (a == "--skill")
        {
            float k = 0.0f;
            // Written as a negated range so that NaN, which from_chars can read from "nan", is
            // refused too: both comparisons are false for it.
            if (!value(v) || !ParseNumber(v, k) || !(k >= 0.0f && k <= 1.0f))
            {
                return R::Fail("option --skill needs a number from 0 to 1, got '" + v + "'");
            }
            o.skill = k;
        }
        else if (a == "--matches" || a == "--jobs")
        {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 1000000)
            {
                return R::Fail("option " + a + " needs a count of 1 or more, got '" + v + "'");
            }
            (a == "--matches" ? o.matches : o.jobs) = n;
        }
        else if (a == "--report" || a == "--record" || a == "--replay" || a == "--script")
        {
            if (!value(v) || v.empty())
            {
                return R::Fail("option " + a + " needs a file name");
            }
            (a == "--report" ? o.report : a == "--record" ? o.record : a == "--replay" ? o.replay : o.script) = v;
        }
        else
        {
            return R::Fail("unknown option '" + a + "'");
        }
    }
    // A replay, a script and a dump never need a window.
    if (!o.replay.empty() || !o.script.empty() || o.dumpSave)
    {
        o.headless = true;
    }
    // --matches needs no mention: a value above 1 calls for --autoplay, which is refused here.
    if (!o.replay.empty() && (o.autoplay || !o.script.empty() || !o.record.empty()))
    {
        return R::Fail("option --replay plays a recording as it was; it cannot be combined with --autoplay, "
                       "--script or --record");
    }
    // Tests values, not presence, so an explicit "--matches 1" passes without --autoplay.
    if ((o.matches > 1 || o.jobs > 1 || !o.report.empty()) && !o.autoplay)
    {
        return R::Fail("options --matches, --jobs and --report go with --autoplay");
    }
    if (!o.record.empty() && o.matches > 1)
    {
        return R::Fail("option --record records one session; it cannot be combined with --matches above 1");
    }
    if (!o.script.empty() && o.matches > 1)
    {
        return R::Fail("option --script runs one session; it cannot be combined with --matches above 1");
    }
    if (!o.record.empty() && !o.headless)
    {
        return R::Fail("option --record needs --headless");
    }
    if (o.headless && !o.screenshot.empty())
    {
        return R::Fail("option --screenshot needs a window and cannot be combined with --headless");
    }
    return R::Ok(o);
}

} // namespace app
