#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/store/SqliteStore.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Distinct colours in a band of rows, each channel cut to 32 levels so noise does not count.
std::size_t DistinctColours(const engine::Bitmap& img, int y0, int y1)
{
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; y += 2)
    {
        for (int x = 0; x < img.width; x += 2)
        {
            colours.insert(img.Pixel(x, y) & 0xF8F8F800u);
        }
    }
    return colours.size();
}

// Mean absolute difference per channel between two same-sized bands, in 0–255.
double BandDifference(const engine::Bitmap& img, int a0, int b0, int rows)
{
    double sum = 0;
    long n = 0;
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < img.width; ++x)
        {
            const std::uint32_t p = img.Pixel(x, a0 + y);
            const std::uint32_t q = img.Pixel(x, b0 + y);
            for (int shift = 8; shift <= 24; shift += 8)
            {
                sum +=
                    std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                ++n;
            }
        }
    }
    return sum / static_cast<double>(n);
}

// The start of a command line that runs the desktop binary in a virtual X server with Mesa's
// software rasteriser and no sound device. GL drivers keep allocations to process exit, so the
// leak checker stays out of these runs. Each desktop test starts its search for a free X
// display at its own `display`, so parallel runs do not race for the same one.
std::string UnderXvfb(int display)
{
    return "env ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -n " +
           std::to_string(display) + " -s '-screen 0 1024x1024x24' ";
}

bool HaveXvfb()
{
    return RunShell("command -v xvfb-run > /dev/null 2>&1") == 0;
}

TEST(AppDesktop, UnknownOptionPrintsUsageAndExitsWithTwo)
{
    const std::string log = (std::filesystem::temp_directory_path() / "gb_usage.log").string();
    EXPECT_EQ(RunShell(std::string("'") + GB_GROUNDBREAK_EXE + "' --no-such-option > '" + log + "' 2>&1"), 2);
    const std::string out = ReadAll(log);
    EXPECT_NE(out.find("unknown option '--no-such-option'"), std::string::npos) << out;
    EXPECT_NE(out.find("usage: groundbreak"), std::string::npos) << out;
    EXPECT_EQ(RunShell(std::string("'") + GB_GROUNDBREAK_EXE + "' --version > '" + log + "' 2>&1"), 0);
    EXPECT_NE(ReadAll(log).find("groundbreak "), std::string::npos);
}

// A display that cannot be reached ends the start with a message naming it, instead of a game
// playing on in memory where nobody sees it (SDL's last-resort offscreen driver).
TEST(AppDesktop, AnUnreachableDisplayIsAnErrorNotAnInvisibleGame)
{
    if (std::filesystem::exists("/dev/dri"))
    {
        GTEST_SKIP() << "with a GPU device SDL may draw on the console instead";
    }
    const auto dir = std::filesystem::temp_directory_path() / ("gb-nodisplay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "run.log").string();
    const int rc = RunShell("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:59999 XDG_RUNTIME_DIR='" +
                            dir.string() + "' XDG_DATA_HOME='" + dir.string() +
                            "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + GB_GROUNDBREAK_EXE +
                            "' --screenshot '" + (dir / "shot.png").string() + "' --frames 5 > '" + log + "' 2>&1");
    const std::string out = ReadAll(log);
    EXPECT_NE(rc, 0) << out;
    EXPECT_NE(out.find("no display could be reached (DISPLAY=:59999"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png")) << "a picture nobody was shown";
    std::filesystem::remove_all(dir);
}

struct ShotSize
{
    int width;
    int height;
};

// Runs the binary with `arguments` in a virtual X server (starting the display search at
// `display`, a 1024×1024 screen) to take a screenshot of `size`, and checks that the band of
// rows from `fieldTop` to `fieldBottom` (shares of the height) is a field of many colours and
// that the HUD band (the top eighth) does not look like it. Returns the run's log.
std::string CheckShot(const std::string& name, int display, const std::string& arguments, int frames,
                      ShotSize size, float fieldTop, float fieldBottom)
{
    // A folder of this process: other checkouts run the same tests on the same machine.
    const auto dir = std::filesystem::temp_directory_path() / ("gb-desktop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / (name + ".png")).string();
    const std::string log = (dir / (name + ".log")).string();
    const auto data = dir / (name + "_data");
    std::filesystem::remove(png);
    std::filesystem::remove_all(data);
    const std::string cmd = "timeout 400 " + UnderXvfb(display) + "'" GB_GROUNDBREAK_EXE "' " + arguments +
                            " --data-dir '" + data.string() + "' --screenshot '" + png + "' --frames " +
                            std::to_string(frames) + " > '" + log + "' 2>&1";
    EXPECT_EQ(RunShell(cmd), 0) << ReadAll(log);
    auto shot = engine::Bitmap::ReadPng(png);
    EXPECT_TRUE(shot.IsOk()) << shot.Error() << "\n" << ReadAll(log);
    if (!shot.IsOk())
    {
        return ReadAll(log);
    }
    const engine::Bitmap& img = shot.Value();
    EXPECT_EQ(img.width, size.width);
    EXPECT_EQ(img.height, size.height);
    const int top = static_cast<int>(static_cast<float>(img.height) * fieldTop);
    const int bottom = static_cast<int>(static_cast<float>(img.height) * fieldBottom);
    EXPECT_GE(DistinctColours(img, top, bottom), 12u) << "the tile area is nearly blank";
    EXPECT_GE(BandDifference(img, 0, top, img.height / 8), 12.0) << "the HUD band looks like the field";
    return ReadAll(log);
}

// The renderer's test field: a few frames of the demo scene show a field and a HUD.
TEST(AppDesktop, DemoScreenshotUnderXvfbShowsTheFieldAndTheHud)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP()
            << "xvfb-run is not installed (Debian package xvfb): the desktop screenshot cannot be taken";
    }
    CheckShot("gb_desktop_shot", 141, "--demo --size 540x960", 5, {540, 960}, 0.4f, 0.75f);
}

// The real game, booted in the window and taken through the main menu and the level select
// to the first battle by --level: the picture shows the tile field (many colours: both sides'
// tiles, their outlines and shadows, the characters) in the middle of the portrait screen,
// under a HUD band (timer, progress bar, buttons) that does not look like the field.
TEST(AppDesktop, GameScreenshotUnderXvfbShowsTheBattle)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP()
            << "xvfb-run is not installed (Debian package xvfb): the desktop screenshot cannot be taken";
    }
    const std::string log =
        CheckShot("gb_game_shot", 181, "--level 0 --size 540x960", 240, {540, 960}, 0.3f, 0.6f);
    EXPECT_NE(log.find("showing Hud"), std::string::npos) << "not on the battle screen:\n" << log;
}

// A machine without a sound card: ALSA (forced, with a configuration that has no device) fails
// to open one. The game plays on and says so in one line; ALSA's own complaints stay off the
// terminal.
TEST(AppDesktop, WithoutASoundDeviceTheGameSaysSoInOneLineAndPlaysSilently)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the desktop cannot be started";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("gb-desktop-mute-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "mute.log").string();
    const std::string png = (dir / "mute.png").string();
    const std::string cmd = "timeout 400 env ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 "
                            "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null xvfb-run -a -n 171 "
                            "-s '-screen 0 1024x1024x24' '" GB_GROUNDBREAK_EXE "' --data-dir '" +
                            (dir / "data").string() + "' --screenshot '" + png + "' --frames 3 > '" + log +
                            "' 2>&1";
    EXPECT_EQ(RunShell(cmd), 0) << ReadAll(log);
    const std::string out = ReadAll(log);
    EXPECT_NE(out.find("groundbreak: no audio device: playing silently\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
    std::size_t lines = 0;
    for (const char c : out)
    {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 2u) << "the sound line and the screenshot's:\n" << out;
}

// The same battle in a landscape window: the HUD runs across the top, the field below it.
TEST(AppDesktop, GameScreenshotInALandscapeWindowShowsTheBattle)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP()
            << "xvfb-run is not installed (Debian package xvfb): the desktop screenshot cannot be taken";
    }
    const std::string log =
        CheckShot("gb_game_wide_shot", 201, "--level 0 --size 1280x720", 240, {1280, 720}, 0.4f, 0.8f);
    EXPECT_NE(log.find("showing Hud"), std::string::npos) << "not on the battle screen:\n" << log;
}

// A pilot script plays in the window through the window's own input bridge: its Esc on the main
// menu brings up the quit question, which the picture shows.
TEST(AppDesktop, APilotScriptPlaysItsKeysInTheWindow)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the desktop cannot be started";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("gb-desktop-pilot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "pilot.script").string();
    const std::string png = (dir / "pilot.png").string();
    const std::string log = (dir / "pilot.log").string();
    std::ofstream(script) << "expect MainMenu within 60s\nkey Escape\nexpect QuitConfirm\nprint asked\n";
    const std::string cmd = "timeout 400 " + UnderXvfb(261) + "'" GB_GROUNDBREAK_EXE "' --data-dir '" +
                            (dir / "data").string() + "' --size 800x600 --pilot '" + script +
                            "' --screenshot '" + png + "' --frames 400 > '" + log + "' 2>&1";
    ASSERT_EQ(RunShell(cmd), 0) << ReadAll(log);
    const std::string out = ReadAll(log);
    EXPECT_NE(out.find("asked\n"), std::string::npos) << out;
    EXPECT_NE(out.find("(800x600, "), std::string::npos) << out;
    EXPECT_NE(out.find("showing QuitConfirm"), std::string::npos) << out;
}

// With no size given and nothing stored, the first window is the largest 9:16 portrait window
// the display's usable area holds: 576×1024 on the 1024×1024 virtual screen, not a fixed
// 540×960 that a 720-pixel-high screen would show partly off-screen.
TEST(AppDesktop, TheFirstWindowIsTheLargestPortraitWindowTheDisplayHolds)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP()
            << "xvfb-run is not installed (Debian package xvfb): the desktop screenshot cannot be taken";
    }
    CheckShot("gb_first_window", 221, "--level 0", 240, {576, 1024}, 0.3f, 0.6f);
}

} // namespace

namespace
{

engine::StoreValue StoredOr(engine::KeyValueStore& store, const char* key, engine::StoreValue absent)
{
    return store.Find(key).value_or(std::move(absent));
}

// SIGTERM (and SIGINT, and closing the window) arrive as a quit event: the game quits the way
// it is meant to (every scene torn down, so each manager's OnDisable stores what it holds) and
// the process exits with 0. A setting changed before the run is still there afterwards, and
// the values the managers store only on the way out (the audio settings, the quality level of
// a store that never held one) are there too. The battle is up when the signal comes, so the
// teardown of a live match is part of it.
TEST(AppDesktop, TerminationSignalQuitsTheGameAndKeepsEverySetting)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the desktop cannot be started";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("gb-desktop-term-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "gb_desktop_term.log").string();
    const auto data = dir / "gb_desktop_term_data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Log quiet(false);
    {
        auto store = engine::SqliteStore::Open(data / "groundbreak.db", quiet);
        ASSERT_TRUE(store.IsOk()) << store.Error();
        ASSERT_TRUE(store.Value()->Set("Currency", std::int32_t{321}));
    }
    // The signal comes once the battle has started (its notice is in the notes file), however
    // long a loaded machine takes to get there; a game that never gets there is stopped anyway.
    const std::string notes = (data / "analytics.jsonl").string();
    const std::string game = "'" GB_GROUNDBREAK_EXE "' --level 0 --data-dir '" + data.string() + "'";
    const std::filesystem::path script = dir / "run-then-term.sh";
    std::ofstream(script) << game << " &\npid=$!\n"
                          << "for i in $(seq 1 600); do grep -q level_started '" << notes
                          << "' 2>/dev/null && break; sleep 0.2; done\n"
                          << "sleep 1\nkill -TERM $pid\nwait $pid\n";
    const std::string cmd = UnderXvfb(161) + "sh '" + script.string() + "' > '" + log + "' 2>&1";
    ASSERT_EQ(RunShell(cmd), 0) << ReadAll(log);
    EXPECT_NE(ReadAll(notes).find("level_started"), std::string::npos) << "the battle never started\n"
                                                                       << ReadAll(log);

    auto store = engine::SqliteStore::Open(data / "groundbreak.db", quiet);
    ASSERT_TRUE(store.IsOk()) << store.Error();
    EXPECT_EQ(StoredOr(*store.Value(), "Currency", 0), engine::StoreValue(std::int32_t{321})) << ReadAll(log);
    EXPECT_TRUE(store.Value()->Find("AudioSettings").has_value())
        << "the audio manager did not store on quit\n"
        << ReadAll(log);
    EXPECT_TRUE(store.Value()->Find("QualityLevel").has_value())
        << "the quality manager did not store on quit\n"
        << ReadAll(log);
    // The window's size and place are kept for the next start.
    EXPECT_EQ(StoredOr(*store.Value(), "WindowWidth", 0), engine::StoreValue(std::int32_t{576}))
        << ReadAll(log);
    EXPECT_EQ(StoredOr(*store.Value(), "WindowHeight", 0), engine::StoreValue(std::int32_t{1024}));
    EXPECT_TRUE(store.Value()->Find("WindowX").has_value());
    EXPECT_EQ(StoredOr(*store.Value(), "Fullscreen", 1), engine::StoreValue(std::int32_t{0}));
}

// A stored window size that fits the display is the size the next window opens at.
TEST(AppDesktop, TheStoredWindowSizeIsWhereTheNextWindowOpens)
{
    if (!HaveXvfb())
    {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the desktop cannot be started";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("gb-desktop-kept-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto data = dir / "gb_kept_window_data";
    const std::string png = (dir / "kept.png").string();
    const std::string log = (dir / "kept.log").string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Log quiet(false);
    {
        auto store = engine::SqliteStore::Open(data / "groundbreak.db", quiet);
        ASSERT_TRUE(store.IsOk()) << store.Error();
        ASSERT_TRUE(store.Value()->Set("WindowWidth", std::int32_t{800}));
        ASSERT_TRUE(store.Value()->Set("WindowHeight", std::int32_t{600}));
    }
    const std::string cmd = "timeout 400 " + UnderXvfb(241) + "'" GB_GROUNDBREAK_EXE "' --data-dir '" +
                            data.string() + "' --screenshot '" + png + "' --frames 30 > '" + log + "' 2>&1";
    ASSERT_EQ(RunShell(cmd), 0) << ReadAll(log);
    auto shot = engine::Bitmap::ReadPng(png);
    ASSERT_TRUE(shot.IsOk()) << shot.Error() << "\n" << ReadAll(log);
    EXPECT_EQ(shot.Value().width, 800);
    EXPECT_EQ(shot.Value().height, 600);
}

} // namespace
