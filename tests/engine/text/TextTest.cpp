/*
 * Checks text handling from bytes to quads: decoding UTF-8, finding and loading a font, and
 * measuring and drawing strings with it. The first tests stand alone, while those on TextWithFont
 * share a setup that loads the installed font afresh for each test. Drawing is checked through the
 * vertices that Canvas2D collects, so the tests need no rendered image.
 */
#include "engine/render/Canvas2D.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using namespace engine;

TEST(TextUtf8, DecodesValidTextAndStepsOverBrokenBytes)
{
    struct Case
    {
        std::string text;
        std::vector<char32_t> expect;
    };
    // A valid sequence joins its payload bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A broken one
    // yields U+FFFD for one byte and decoding resumes at the next, so E2 28 A1 keeps its '('. C0
    // AF would be an overlong '/', and ED A0 80 the surrogate D800.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x98\x85!", {0x2605, '!'}},
        {"\xF0\x9F\x92\xA3", {0x1F4A3}},
        {"\xC3", {0xFFFD}},                 // cut short
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}}, // bad continuation
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},     // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // surrogate
    };
    for (const Case& c : cases)
    {
        std::vector<char32_t> got;
        // DecodeUtf8 moves pos itself; it must advance even on a bad byte, or this loop would not
        // end.
        for (std::size_t pos = 0; pos < c.text.size();)
        {
            got.push_back(DecodeUtf8(c.text, pos));
        }
        EXPECT_EQ(got, c.expect) << c.text;
    }
}

TEST(TextFont, MissingFontNamesTheFileAndThePackage)
{
    const auto r = FontAtlas::FindFontFile("NoSuchFont-Regular.ttf", {"/nonexistent-fonts"});
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find("NoSuchFont-Regular.ttf"), std::string::npos);
    EXPECT_NE(r.Error().find("/nonexistent-fonts"), std::string::npos);
    EXPECT_NE(r.Error().find("fonts-dejavu-core"), std::string::npos);
}

TEST(TextFont, FileThatIsNotAFontIsRefused)
{
    const auto path = (std::filesystem::temp_directory_path() / "gb_not_a_font.ttf").string();
    std::ofstream(path) << "definitely not a font file";
    const auto r = FontAtlas::Load(path);
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find(path), std::string::npos);
    std::filesystem::remove(path);
    EXPECT_FALSE(FontAtlas::Load("/nonexistent-folder/font.ttf").IsOk());
}

class TextWithFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto path = FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
        ASSERT_TRUE(path.IsOk()) << path.Error();
        auto loaded = FontAtlas::Load(path.Value());
        ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
        font = std::move(loaded.Value());
    }
    std::unique_ptr<FontAtlas> font;
};

TEST_F(TextWithFont, GlyphsHaveMetricsAndUnknownOnesFallBack)
{
    const Glyph& a = font->Find('A');
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.advance, 0);
    EXPECT_LT(a.yOffset, 0) << "capitals rise above the baseline";
    EXPECT_GT(font->Find(0x2605).width, 0) << "the star is baked";
    EXPECT_EQ(font->Find(0x1F4A3).codepoint, U'?');
    EXPECT_GT(font->Find(' ').advance, 0);
}

TEST_F(TextWithFont, WidthsScaleWithSizeAndCentringUsesThem)
{
    const float w24 = font->MeasureWidth("LEVEL 3", 24);
    EXPECT_NEAR(font->MeasureWidth("LEVEL 3", 48), w24 * 2, 0.01f);
    EXPECT_GT(font->MeasureWidth("WW", 24), font->MeasureWidth("ii", 24));

    Canvas2D c;
    c.Begin(540, 960);
    const float drawn = c.Text(*font, "Hi", 270, 100, 32, Color::White(), TextAlign::Center);
    // Index 7 is read below, so the count is a hard assertion: with fewer quads that read could
    // fall past the end of the list.
    ASSERT_EQ(c.QuadCount(), 2u);
    const float left = c.Vertices()[0].x;
    const float right = c.Vertices()[7].x;
    EXPECT_NEAR((left + right) * 0.5f, 270.0f, 4.0f);
    EXPECT_NEAR(drawn, font->MeasureWidth("Hi", 32), 1e-3f);
}

TEST_F(TextWithFont, TextInRectShrinksToFit)
{
    Canvas2D c;
    c.Begin(540, 960);
    const CanvasRect r{0, 0, 60, 40};
    c.TextInRect(*font, "A VERY LONG LABEL", r, 30, Color::White());
    // Both start far outside the canvas on the opposite side, so the first vertex replaces them.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const CanvasVertex& v : c.Vertices())
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // The rectangle spans 0 to 60 in x, and 8 units of slack at either side give -8 and 68.
    EXPECT_GE(minX, -8.0f);
    EXPECT_LE(maxX, 68.0f);
}

} // namespace
