#pragma once

#include "engine/core/Result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Where one glyph sits in the atlas and how it is placed, in pixels at the bake size.
struct Glyph
{
    char32_t codepoint = 0; ///< the character
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; ///< atlas rectangle (0 to 1, v down)
    float xOffset = 0;  ///< left edge of the bitmap from the pen
    float yOffset = 0;  ///< top edge of the bitmap from the baseline (negative is above)
    float width = 0;    ///< bitmap width
    float height = 0;   ///< bitmap height
    float advance = 0;  ///< pen movement after the glyph
};

/// A font baked into a single-channel signed-distance atlas: 0.5 lies on the outline, and each
/// 1/255 step is a fixed fraction of a pixel, so text scales, anti-aliases and takes outlines
/// in the shader. Ownership: owns the font file's bytes and the atlas; immutable once loaded.
class FontAtlas
{
public:
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The path of the first file named `fileName` found under `roots` (searched recursively);
    /// `GB_FONT_DIR` is searched first when set. The message names the file and the folders.
    static Result<std::string> FindFontFile(std::string_view fileName,
                                            const std::vector<std::string>& roots = {"/usr/share/fonts",
                                                                                     "/usr/local/share/fonts"});
    /// Loads a TrueType file and bakes its glyphs at `bakeSize` pixels.
    static Result<std::unique_ptr<FontAtlas>> Load(const std::string& path, float bakeSize = 48.0f);

    /// The glyph of `cp`, or the replacement glyph ('?') when the font lacks it.
    const Glyph& Find(char32_t cp) const;
    /// Pen movement adjustment between `a` and `b`, in bake-size pixels.
    float Kerning(char32_t a, char32_t b) const;
    /// Width of `utf8` at `sizePx` pixels (kerning included).
    float MeasureWidth(std::string_view utf8, float sizePx) const;

    /// Pixel size the atlas was baked at.
    float BakeSize() const { return m_BakeSize; }
    /// Bake-size pixels covered by the full 0 to 1 distance range.
    float DistanceRange() const { return m_DistanceRange; }
    /// Height above the baseline of the tallest glyphs, at bake size.
    float Ascent() const { return m_Ascent; }
    /// Depth below the baseline (negative), at bake size.
    float Descent() const { return m_Descent; }
    /// Atlas width in texels.
    int AtlasWidth() const { return m_AtlasWidth; }
    /// Atlas height in texels.
    int AtlasHeight() const { return m_AtlasHeight; }
    /// Atlas texels, one byte each, rows top first.
    const std::vector<std::uint8_t>& AtlasPixels() const { return m_Atlas; }
    /// The font file's path.
    const std::string& Path() const { return m_Path; }

private:
    struct Impl;
    FontAtlas();
    Status Bake(float bakeSize);

    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    std::vector<std::uint8_t> m_Atlas;
    std::array<std::int32_t, 128> m_Ascii{};
    std::vector<Glyph> m_Glyphs;
    float m_BakeSize = 48.0f;
    float m_DistanceRange = 12.0f;
    float m_Ascent = 0;
    float m_Descent = 0;
    float m_Scale = 1.0f;
    int m_AtlasWidth = 1024;
    int m_AtlasHeight = 1024;
};

} // namespace engine
