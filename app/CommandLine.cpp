#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace app
{

namespace
{
template <typename T>
bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}
} // namespace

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
           "  --autoplay            the autoplay bot plays the player's side\n"
           "  --demo                show the renderer's test field instead of the game\n"
           "  --help                print this text\n"
           "  --version             print the version\n";
}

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
        const std::string& a = args[i];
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
        else
        {
            return R::Fail("unknown option '" + a + "'");
        }
    }
    if (o.headless && !o.screenshot.empty())
    {
        return R::Fail("option --screenshot needs a window and cannot be combined with --headless");
    }
    return R::Ok(o);
}

} // namespace app
