#pragma once

#include "engine/core/Result.h"
#include "engine/text/BakedFont.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// A font baked into a single-channel signed-distance atlas: 0.5 lies on the outline, and each
/// 1/255 step is a fixed fraction of a pixel, so text scales, anti-aliases and takes outlines
/// in the shader. Baking takes a while, so a cache folder can keep the result from one start to
/// the next (FontAtlasCache). Ownership: owns the font file's bytes and the atlas; immutable
/// once loaded.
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
    /// Loads a TrueType file and bakes its glyphs at `bakeSize` pixels. With a `cacheFolder`,
    /// an atlas cached there for the same font file and settings is used instead of baking,
    /// and a fresh bake is stored there; a damaged or unwritable cache costs only the bake and
    /// leaves a note (CacheNote).
    static Result<std::unique_ptr<FontAtlas>> Load(const std::string& path, float bakeSize = 48.0f,
                                                   const std::filesystem::path& cacheFolder = {});

    /// The glyph of `cp`, or the replacement glyph ('?') when the font lacks it.
    const Glyph& Find(char32_t cp) const;
    /// Pen movement adjustment between `a` and `b`, in bake-size pixels.
    float Kerning(char32_t a, char32_t b) const;
    /// Width of `utf8` at `sizePx` pixels (kerning included).
    float MeasureWidth(std::string_view utf8, float sizePx) const;

    /// Pixel size the atlas was baked at.
    float BakeSize() const { return m_Font.bakeSize; }
    /// Bake-size pixels covered by the full 0 to 1 distance range.
    float DistanceRange() const { return m_Font.distanceRange; }
    /// Height above the baseline of the tallest glyphs, at bake size.
    float Ascent() const { return m_Font.ascent; }
    /// Depth below the baseline (negative), at bake size.
    float Descent() const { return m_Font.descent; }
    /// Atlas width in texels.
    int AtlasWidth() const { return m_Font.atlasWidth; }
    /// Atlas height in texels.
    int AtlasHeight() const { return m_Font.atlasHeight; }
    /// Atlas texels, one byte each, rows top first.
    const std::vector<std::uint8_t>& AtlasPixels() const { return m_Font.atlas; }
    /// The font file's path.
    const std::string& Path() const { return m_Path; }
    /// True when the atlas came from the cache rather than a bake.
    bool FromCache() const { return m_FromCache; }
    /// What went wrong with the cache (a damaged file baked anew, a file that could not be
    /// written), for the log; empty when nothing did.
    const std::string& CacheNote() const { return m_CacheNote; }

private:
    struct Impl;
    FontAtlas();
    Status Bake(float bakeSize);
    Status PlaceGlyph(char32_t cp, int padding, int& penX, int& penY, int& shelf);
    Status IndexGlyphs();
    Status LoadOrBake(const std::filesystem::path& folder, float bakeSize);

    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    BakedFont m_Font;
    std::array<std::int32_t, 128> m_Ascii{};
    std::string m_CacheNote;
    bool m_FromCache = false;
};

} // namespace engine
