/*
 * Checks the game's icon from its shapes to the files on disk. The same shapes and grid go through
 * the rasteriser and the SVG writer, so the two results can be held against each other, with an
 * outside renderer drawing the SVG. The window icon must equal the rasteriser's picture byte for
 * byte. The last tests write an icon theme into a temporary directory, once to read it back and
 * once to provoke an error.
 */
#include "app/icon/IconArt.h"
#include "app/icon/IconRaster.h"
#include "app/icon/IconSvg.h"
#include "app/icon/IconTheme.h"
#include "engine/testing/TempDirectory.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;
using app::IconArt;
using app::IconRaster;
using app::IconTheme;
using engine::testing::TempDirectory;

std::uint32_t Pixel(const engine::Bitmap& img, int x, int y) { return img.Pixel(x, y); }

// A pixel close to the colour `rgb` (0xRRGGBB), opaque.
bool Near(std::uint32_t rgba, std::uint32_t rgb, int tolerance)
{
    // The pixel is laid out as 0xRRGGBBAA and the wanted colour as 0xRRGGBB, so a channel sits
    // eight bits higher in the pixel. Shift 8 compares blue, 16 green and 24 red.
    for (int shift = 8; shift <= 24; shift += 8)
    {
        const int a = static_cast<int>((rgba >> shift) & 0xFF);
        const int b = static_cast<int>((rgb >> (shift - 8)) & 0xFF);
        if (std::abs(a - b) > tolerance)
        {
            return false;
        }
    }
    // The tolerance does not extend to alpha: a pixel blended with the transparent background is
    // no match, however close its colour.
    return (rgba & 0xFF) == 0xFF;
}

bool Shows(const engine::Bitmap& img, std::uint32_t rgb)
{
    for (int y = 0; y < img.height; ++y)
    {
        for (int x = 0; x < img.width; ++x)
        {
            // One matching pixel is enough. A tolerance of 24 accepts, for a red value of 0x45
            // (69), anything from 45 to 93.
            if (Near(Pixel(img, x, y), rgb, 24))
            {
                return true;
            }
        }
    }
    return false;
}

// Even the 16 px icon shows both sides' tiles and the bomb, inside a rounded square.
TEST(IconArtPicture, EverySizeShowsBothSidesAndTheBombInsideRoundedCorners)
{
    for (const int size : IconTheme::kSizes)
    {
        const engine::Bitmap img = IconRaster::Render(IconArt::Shapes(), IconArt::kGrid, size);
        ASSERT_EQ(img.width, size);
        EXPECT_EQ(Pixel(img, 0, 0) & 0xFF, 0u) << size << " px: the corner is transparent";
        EXPECT_EQ(Pixel(img, size - 1, size - 1) & 0xFF, 0u) << size << " px";
        EXPECT_TRUE(Shows(img, 0x458cff)) << size << " px: the blue side";
        EXPECT_TRUE(Shows(img, 0xfa5c54)) << size << " px: the red side";
        EXPECT_TRUE(Shows(img, 0x212433)) << size << " px: the bomb";
    }
}

TEST(IconArtPicture, TheWindowGetsTheSamePicture)
{
    const engine::WindowIcon icon = IconArt::ForWindow(48);
    const engine::Bitmap img = IconRaster::Render(IconArt::Shapes(), IconArt::kGrid, 48);
    EXPECT_EQ(icon.width, 48);
    EXPECT_EQ(icon.height, 48);
    EXPECT_EQ(icon.rgba, img.rgba);
}

// Gives the command's exit code. std::system returns a wait status that has to be unpacked first;
// a shell that did not exit normally gives -1, which no exit code can be.
int RunShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The scalable icon is checked by an independent SVG renderer: drawn at 64 px it must look like
// the rasteriser's 64 px PNG, pixel for pixel up to edge anti-aliasing.
TEST(IconArtSvg, AnSvgRendererDrawsTheSamePictureAsThePngs)
{
    // A missing renderer fails the test and does not skip it.
    ASSERT_EQ(RunShell("command -v rsvg-convert > /dev/null"), 0) << "rsvg-convert (librsvg2-bin) is missing";
    TempDirectory dir("gb-icon-svg");
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the renderer opens it.
        std::ofstream(dir / "icon.svg") << app::IconSvg::Write(IconArt::Shapes(), IconArt::kGrid);
    }
    ASSERT_EQ(RunShell("rsvg-convert -w 64 -h 64 -o '" + (dir / "svg.png").string() + "' '" +
                  (dir / "icon.svg").string() + "'"),
              0);
    auto drawn = engine::Bitmap::ReadPng((dir / "svg.png").string());
    ASSERT_TRUE(drawn) << drawn.Error();
    const engine::Bitmap ours = IconRaster::Render(IconArt::Shapes(), IconArt::kGrid, 64);
    // The loop below uses one index for both pictures, so their sizes must agree first.
    ASSERT_EQ(drawn.Value().rgba.size(), ours.rgba.size());
    double sum = 0;
    int far = 0;
    for (std::size_t i = 0; i < ours.rgba.size(); ++i)
    {
        const int d = std::abs(static_cast<int>(ours.rgba[i]) - static_cast<int>(drawn.Value().rgba[i]));
        sum += d;
        far += d > 64 ? 1 : 0;
    }
    // The two limits catch different errors. The picture has 64 * 64 * 4 = 16384 channels, so the
    // mean notices a small shift spread over all of them, while the count notices a small part
    // that is plainly wrong.
    EXPECT_LT(sum / static_cast<double>(ours.rgba.size()), 2.0);
    EXPECT_LT(far, 40) << "channels that differ by more than a quarter";
}

TEST(IconThemeFolder, WritesEverySizeAndTheSvgWithNothingLeftOver)
{
    TempDirectory dir("gb-icon-theme");
    const engine::Status written = IconTheme::Write(dir.Path(), "org.example.Game");
    ASSERT_TRUE(written) << written.Error();
    for (const int size : IconTheme::kSizes)
    {
        const fs::path png = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "org.example.Game.png";
        auto read = engine::Bitmap::ReadPng(png.string());
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(read.Value().width, size);
        EXPECT_EQ(read.Value().height, size);
    }
    EXPECT_TRUE(fs::exists(dir / "scalable/apps/org.example.Game.svg"));
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
    {
        files += entry.is_regular_file() ? 1 : 0;
    }
    // One PNG for each size and the single SVG; folders are not counted.
    EXPECT_EQ(files, IconTheme::kSizes.size() + 1) << "only the icons, no temporary files";
}

TEST(IconThemeFolder, AFolderThatCannotBeMadeIsNamed)
{
    TempDirectory dir("gb-icon-theme");
    // A file that already has the folder's name blocks its creation even for root, whom missing
    // write permission would not stop.
    std::ofstream(dir / "16x16") << "a file where a folder belongs";
    const engine::Status written = IconTheme::Write(dir.Path(), "org.example.Game");
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find((dir / "16x16").string()), std::string::npos) << written.Error();
}

} // namespace
