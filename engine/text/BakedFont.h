#pragma once

#include <cstdint>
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

/// Everything baking a font produces: its metrics, its glyphs sorted by code point and the
/// distance-field atlas. Ownership: a value (what the atlas cache stores).
struct BakedFont
{
    float bakeSize = 48.0f;       ///< pixel size of the bake
    float distanceRange = 12.0f;  ///< bake-size pixels covered by the full 0 to 1 distance range
    float ascent = 0;             ///< height above the baseline of the tallest glyphs, bake-size pixels
    float descent = 0;            ///< depth below the baseline (negative), bake-size pixels
    float scale = 1.0f;           ///< bake-size pixels per font unit
    int atlasWidth = 1024;        ///< atlas width in texels
    int atlasHeight = 1024;       ///< atlas height in texels
    std::vector<Glyph> glyphs;    ///< sorted by code point
    std::vector<std::uint8_t> atlas; ///< one byte a texel, rows top first
};

} // namespace engine
