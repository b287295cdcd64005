#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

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
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                ++n;
            }
        }
    }
    return sum / static_cast<double>(n);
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

// Boots the desktop front end in a virtual X server with Mesa's software rasteriser, lets it
// render a few frames and checks the saved picture shows a field and a HUD, not a blank.
TEST(AppDesktop, ScreenshotUnderXvfbShowsTheFieldAndTheHud)
{
    if (RunShell("command -v xvfb-run > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the desktop screenshot cannot be taken";
    }
    const auto dir = std::filesystem::temp_directory_path();
    const std::string png = (dir / "gb_desktop_shot.png").string();
    const std::string log = (dir / "gb_desktop_shot.log").string();
    std::filesystem::remove(png);
    // GL drivers keep allocations to process exit, so the leak checker stays out of this run.
    // Each desktop test starts its search for a free X display elsewhere, so parallel runs do
    // not race for the same one.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy timeout 240 xvfb-run -a -n 141 -s "
                            "'-screen 0 1024x1024x24' '" GB_GROUNDBREAK_EXE "' --demo --data-dir '" + (dir / "gb_desktop_data").string() +
                            "' --screenshot '" + png + "' --frames 5 > '" + log + "' 2>&1";
    ASSERT_EQ(RunShell(cmd), 0) << ReadAll(log);
    auto shot = engine::Bitmap::ReadPng(png);
    ASSERT_TRUE(shot.IsOk()) << shot.Error() << "\n" << ReadAll(log);
    const engine::Bitmap& img = shot.Value();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    const int fieldTop = img.height * 2 / 5;
    const int fieldBottom = img.height * 3 / 4;
    EXPECT_GE(DistinctColours(img, fieldTop, fieldBottom), 12u) << "the tile area is nearly blank";
    EXPECT_GE(BandDifference(img, 0, fieldTop, img.height / 8), 12.0) << "the HUD band looks like the field";
}

} // namespace

namespace
{

// SIGTERM (and SIGINT) arrive as a quit event: the window closes, the world shuts down (every
// OnDisable runs, which is where settings are saved) and the process exits with 0.
TEST(AppDesktop, TerminationSignalQuitsCleanly)
{
    if (RunShell("command -v xvfb-run > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the desktop cannot be started";
    }
    const std::string log = (std::filesystem::temp_directory_path() / "gb_desktop_term.log").string();
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -n 161 "
                            "timeout --preserve-status -k 20 -s TERM 8 '" GB_GROUNDBREAK_EXE "' --demo --data-dir '" +
                            (std::filesystem::temp_directory_path() / "gb_desktop_term_data").string() + "' > '" + log +
                            "' 2>&1";
    EXPECT_EQ(RunShell(cmd), 0) << ReadAll(log);
}

} // namespace
