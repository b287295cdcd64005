/*
 * Turns a TrueType file into a signed-distance-field atlas with glyph metrics, and answers glyph,
 * kerning and width queries from it. Load reads and parses the file, then either bakes directly or
 * goes through LoadOrBake, which reuses a cached bake when its key matches. Baking packs the
 * glyphs onto shelves, sorts them by code point and indexes the ASCII ones; a cached font passes
 * through the same indexing. The queries rely on that order and on a '?' glyph being present, so
 * they may be used only after a successful Load.
 */
#include "engine/text/FontAtlas.h"

#include "engine/core/RegularFile.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Utf8.h"

#include <stb_truetype.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine
{

// The parsed info points into bytes, so bytes must stay alive and must not be resized or
// reassigned once stbtt_InitFont has run.
struct FontAtlas::Impl
{
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace
{
// Latin-1 plus the few symbols the screens use (stars, ticks, crosses, arrows, play, note).
std::vector<char32_t> Charset()
{
    // The order here is not sorted (0x2605 comes before 0x2190), so Bake sorts the glyphs
    // afterwards. Changing the set changes SettingsHash and thereby retires older cache files.
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c)
    {
        cps.push_back(c);
    }
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
    {
        cps.push_back(c);
    }
    for (const char32_t c : {0x2605, 0x2606, 0x2713, 0x2715, 0x2190, 0x2191, 0x2192, 0x2193, 0x25B6, 0x266A, 0x2022,
                             0x2026, 0x00D7, 0x2764, 0xFFFD})
    {
        cps.push_back(c);
    }
    return cps;
}

// One distance unit of the field spans an eighth of the bake size; the outline sits at 128.
constexpr unsigned char kOnEdge = 128;
// At 48 px the padding is 6 and the scale 128 / 6 = 21.33 per pixel, so the field falls from 128
// at the outline to 0 six pixels outside. The bake size must be at least 8: anything smaller
// truncates to a padding of 0, by which DistanceScale divides.
int PaddingFor(float bakeSize) { return static_cast<int>(bakeSize / 8.0f); }
float DistanceScale(int padding) { return static_cast<float>(kOnEdge) / static_cast<float>(padding); }

// Everything a bake depends on besides the font file; bump kBakeFormat when the bake changes.
std::uint64_t SettingsHash(float bakeSize)
{
    constexpr std::uint32_t kBakeFormat = 1;
    const std::vector<char32_t> cps = Charset();
    std::uint64_t h = FontAtlasCache::Hash(cps.data(), cps.size() * sizeof(char32_t), kBakeFormat);
    // Bake starts from a default BakedFont as well, so these are the atlas dimensions it really
    // uses.
    const BakedFont defaults;
    const float numbers[] = {bakeSize, static_cast<float>(PaddingFor(bakeSize)), static_cast<float>(kOnEdge),
                             static_cast<float>(defaults.atlasWidth), static_cast<float>(defaults.atlasHeight)};
    return FontAtlasCache::Hash(numbers, sizeof(numbers), h);
}
} // namespace

FontAtlas::FontAtlas() : m_Impl(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

Result<std::string> FontAtlas::FindFontFile(std::string_view fileName, const std::vector<std::string>& roots)
{
    std::vector<std::string> search;
    // The environment directory is searched before the given roots, so it can override an
    // installed font; an empty value counts as unset.
    if (const char* env = std::getenv("GB_FONT_DIR"); env && *env)
    {
        search.emplace_back(env);
    }
    search.insert(search.end(), roots.begin(), roots.end());
    std::string tried;
    for (const std::string& root : search)
    {
        // Added before the directory check, so the failure message also names roots that do not
        // exist.
        tried += (tried.empty() ? "" : ", ") + root;
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec))
        {
            continue;
        }
        // Errors end the walk of this root without throwing, and the search goes on with the next
        // one. Within a root the first match wins, in whatever order the file system lists
        // entries.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        {
            if (it->path().filename() == fileName)
            {
                return Result<std::string>::Ok(it->path().string());
            }
        }
    }
    return Result<std::string>::Fail("font '" + std::string(fileName) + "' not found under " + tried +
                                     " (install the fonts-dejavu-core package)");
}

Result<std::unique_ptr<FontAtlas>> FontAtlas::Load(const std::string& path, float bakeSize,
                                                   const std::filesystem::path& cacheFolder)
{
    using R = Result<std::unique_ptr<FontAtlas>>;
    constexpr std::size_t kMaxFontBytes = 64 * RegularFile::kMiB;
    auto read = RegularFile::Read(path, kMaxFontBytes, "font");
    if (!read)
    {
        return R::Fail("cannot open font '" + path + "': " + read.Error());
    }
    std::unique_ptr<FontAtlas> font(new FontAtlas());
    font->m_Path = path;
    font->m_Impl->bytes.assign(read.Value().begin(), read.Value().end());
    auto& bytes = font->m_Impl->bytes;
    // The length is checked first because stb_truetype is given no buffer size and reads the
    // header unchecked. From a font collection the first font, index 0, is taken.
    if (bytes.size() < 12 || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
        !stbtt_InitFont(&font->m_Impl->info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
    {
        return R::Fail("font '" + path + "' is not a TrueType font");
    }
    // Parsing comes before this choice because Kerning needs the font info even when the atlas
    // comes from the cache.
    const Status loaded = cacheFolder.empty() ? font->Bake(bakeSize) : font->LoadOrBake(cacheFolder, bakeSize);
    if (!loaded)
    {
        return R::Fail(loaded.Error());
    }
    return R::Ok(std::move(font));
}

// The key ties a cache file to this font file's bytes and this build's bake: whatever changes
// either (a font update, another size or charset) leads to a fresh bake.
Status FontAtlas::LoadOrBake(const std::filesystem::path& folder, float bakeSize)
{
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(m_Path, ec);
    const std::vector<unsigned char>& bytes = m_Impl->bytes;
    FontCacheKey key;
    key.fileSize = bytes.size();
    // An unreadable modification time becomes 0 and does not stop the load; the size and content
    // hash still tie the key to the font.
    key.modified = ec ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    key.contentHash = FontAtlasCache::Hash(bytes.data(), bytes.size());
    key.settingsHash = SettingsHash(bakeSize);
    const std::filesystem::path file = FontAtlasCache::FileFor(folder, m_Path, bakeSize);
    auto cached = FontAtlasCache::Read(file, key);
    // A read can succeed and still hold no font. That case goes on to the bake without a note,
    // whereas a failed read leaves its error in m_CacheNote.
    if (cached && cached.Value())
    {
        m_Font = std::move(*cached.Value());
        // The cached font has to be indexed before use, which also proves it has the '?' glyph. If
        // it is rejected, Bake replaces m_Font entirely.
        if (const Status indexed = IndexGlyphs(); indexed)
        {
            m_FromCache = true;
            return Status::Ok();
        }
        m_CacheNote = "font atlas cache '" + file.string() + "' is damaged: it lacks the '?' glyph; baking it anew";
    }
    else if (!cached)
    {
        m_CacheNote = cached.Error() + "; baking it anew";
    }
    if (const Status baked = Bake(bakeSize); !baked)
    {
        return baked;
    }
    // A cache that cannot be written does not fail the load: the baked font is already in memory,
    // so the error is just added to the note.
    if (const Status stored = FontAtlasCache::Write(file, key, m_Font); !stored)
    {
        m_CacheNote += (m_CacheNote.empty() ? "" : "; ") + stored.Error();
    }
    return Status::Ok();
}

Status FontAtlas::Bake(float bakeSize)
{
    const stbtt_fontinfo& info = m_Impl->info;
    m_Font = BakedFont{};
    m_Font.bakeSize = bakeSize;
    // The scale makes ascent minus descent equal bakeSize in pixels; the metrics below are in font
    // units until multiplied by it.
    m_Font.scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_Font.ascent = static_cast<float>(ascent) * m_Font.scale;
    m_Font.descent = static_cast<float>(descent) * m_Font.scale;
    const int padding = PaddingFor(bakeSize);
    // The full byte range divided by the change per pixel: at 48 px, 255 / 21.33 is about 11.95
    // pixels.
    m_Font.distanceRange = 255.0f / DistanceScale(padding);
    m_Font.atlas.assign(static_cast<std::size_t>(m_Font.atlasWidth) * static_cast<std::size_t>(m_Font.atlasHeight), 0);

    // The pen and shelf height carry over from one PlaceGlyph call to the next. Starting at 1
    // leaves an empty texel along the atlas's top and left edges.
    int penX = 1;
    int penY = 1;
    int shelf = 0;
    for (const char32_t cp : Charset())
    {
        if (const Status placed = PlaceGlyph(cp, padding, penX, penY, shelf); !placed)
        {
            return placed;
        }
    }
    // Find searches by bisection, and IndexGlyphs stores positions in this vector, so sorting must
    // come before indexing.
    std::sort(m_Font.glyphs.begin(), m_Font.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    return IndexGlyphs();
}

// Bakes one glyph's distance field onto the atlas's shelves (rows of glyphs, each as tall as
// its tallest) and records where it went.
Status FontAtlas::PlaceGlyph(char32_t cp, int padding, int& penX, int& penY, int& shelf)
{
    const stbtt_fontinfo& info = m_Impl->info;
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 means the font lacks the character. It is skipped without an error and Find later
    // substitutes '?'; the space is kept regardless for its advance.
    if (index == 0 && cp != ' ')
    {
        return Status::Ok();
    }
    int adv = 0;
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
    Glyph g;
    g.codepoint = cp;
    g.advance = static_cast<float>(adv) * m_Font.scale;
    int w = 0;
    int h = 0;
    int xoff = 0;
    int yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, m_Font.scale, index, padding, kOnEdge, DistanceScale(padding), &w,
                                           &h, &xoff, &yoff);
    // A glyph without an outline, such as the space, yields no bitmap. It keeps a zero rectangle
    // and size but is still recorded with its advance.
    if (sdf)
    {
        const int aw = m_Font.atlasWidth;
        // Opens a new shelf when the glyph and its gap do not fit: with penX 1000 and w 40, 1041
        // exceeds 1024. From penY 1 and a shelf 50 high, the next row starts at 52.
        if (penX + w + 1 > aw)
        {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        if (penY + h + 1 > m_Font.atlasHeight)
        {
            stbtt_FreeSDF(sdf, nullptr);
            return Status::Fail("font '" + m_Path + "' does not fit its atlas at " + std::to_string(m_Font.bakeSize) +
                                " px");
        }
        // Copied row by row, because the bitmap's rows are w bytes apart and the atlas's rows aw
        // bytes.
        for (int y = 0; y < h; ++y)
        {
            std::memcpy(&m_Font.atlas[static_cast<std::size_t>(penY + y) * static_cast<std::size_t>(aw) +
                                      static_cast<std::size_t>(penX)],
                        sdf + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
        }
        stbtt_FreeSDF(sdf, nullptr);
        g.u0 = static_cast<float>(penX) / static_cast<float>(aw);
        g.v0 = static_cast<float>(penY) / static_cast<float>(m_Font.atlasHeight);
        g.u1 = static_cast<float>(penX + w) / static_cast<float>(aw);
        g.v1 = static_cast<float>(penY + h) / static_cast<float>(m_Font.atlasHeight);
        g.xOffset = static_cast<float>(xoff);
        g.yOffset = static_cast<float>(yoff);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        // The extra texel keeps neighbouring glyphs apart, so that filtered sampling at an edge
        // does not pick up the next one.
        penX += w + 1;
        shelf = std::max(shelf, h);
    }
    m_Font.glyphs.push_back(g);
    return Status::Ok();
}

Status FontAtlas::IndexGlyphs()
{
    // -1 marks an ASCII character without a glyph. The stored positions hold only while
    // m_Font.glyphs keeps its order.
    m_Ascii.fill(-1);
    for (std::size_t i = 0; i < m_Font.glyphs.size(); ++i)
    {
        if (m_Font.glyphs[i].codepoint < 128)
        {
            m_Ascii[m_Font.glyphs[i].codepoint] = static_cast<std::int32_t>(i);
        }
    }
    // Find falls back to this entry without checking it, so a font lacking it is refused here.
    if (m_Ascii['?'] < 0)
    {
        return Status::Fail("font '" + m_Path + "' has no '?' glyph");
    }
    return Status::Ok();
}

const Glyph& FontAtlas::Find(char32_t cp) const
{
    if (cp < 128 && m_Ascii[cp] >= 0)
    {
        return m_Font.glyphs[static_cast<std::size_t>(m_Ascii[cp])];
    }
    // Reached for non-ASCII characters and for ASCII ones without a glyph; the latter miss here
    // too and end at '?'.
    const auto it = std::lower_bound(m_Font.glyphs.begin(), m_Font.glyphs.end(), cp,
                                     [](const Glyph& g, char32_t c) { return g.codepoint < c; });
    if (it != m_Font.glyphs.end() && it->codepoint == cp)
    {
        return *it;
    }
    return m_Font.glyphs[static_cast<std::size_t>(m_Ascii['?'])];
}

float FontAtlas::Kerning(char32_t a, char32_t b) const
{
    // The kerning table is in font units, so the scale brings the result to bake-size pixels, the
    // unit of Glyph::advance.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(a), static_cast<int>(b))) *
           m_Font.scale;
}

float FontAtlas::MeasureWidth(std::string_view utf8, float sizePx) const
{
    float pen = 0.0f;
    char32_t prev = 0;
    // The loop has no step of its own: DecodeUtf8 must move pos forward. A newline is not in the
    // charset and is measured as '?', so callers should pass single lines.
    for (std::size_t pos = 0; pos < utf8.size();)
    {
        const char32_t cp = DecodeUtf8(utf8, pos);
        // Zero means there is no previous character, so the first one gets no kerning.
        if (prev)
        {
            pen += Kerning(prev, cp);
        }
        pen += Find(cp).advance;
        prev = cp;
    }
    // The sum is in bake-size pixels: 100 at a bake size of 48 becomes 50 for text of 24 px.
    return pen * sizePx / m_Font.bakeSize;
}

} // namespace engine
