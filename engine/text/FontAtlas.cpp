#include "engine/text/FontAtlas.h"

#include "engine/text/Utf8.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine
{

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
} // namespace

FontAtlas::FontAtlas() : m_Impl(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

Result<std::string> FontAtlas::FindFontFile(std::string_view fileName, const std::vector<std::string>& roots)
{
    std::vector<std::string> search;
    if (const char* env = std::getenv("GB_FONT_DIR"); env && *env)
    {
        search.emplace_back(env);
    }
    search.insert(search.end(), roots.begin(), roots.end());
    std::string tried;
    for (const std::string& root : search)
    {
        tried += (tried.empty() ? "" : ", ") + root;
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec))
        {
            continue;
        }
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

Result<std::unique_ptr<FontAtlas>> FontAtlas::Load(const std::string& path, float bakeSize)
{
    using R = Result<std::unique_ptr<FontAtlas>>;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return R::Fail("cannot open font '" + path + "'");
    }
    std::unique_ptr<FontAtlas> font(new FontAtlas());
    font->m_Path = path;
    font->m_Impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto& bytes = font->m_Impl->bytes;
    if (bytes.size() < 12 || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
        !stbtt_InitFont(&font->m_Impl->info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
    {
        return R::Fail("font '" + path + "' is not a TrueType font");
    }
    if (Status baked = font->Bake(bakeSize); !baked)
    {
        return R::Fail(baked.Error());
    }
    return R::Ok(std::move(font));
}

Status FontAtlas::Bake(float bakeSize)
{
    const stbtt_fontinfo& info = m_Impl->info;
    m_BakeSize = bakeSize;
    m_Scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_Ascent = static_cast<float>(ascent) * m_Scale;
    m_Descent = static_cast<float>(descent) * m_Scale;

    const int padding = static_cast<int>(bakeSize / 8.0f);
    const unsigned char onEdge = 128;
    const float distScale = static_cast<float>(onEdge) / static_cast<float>(padding);
    m_DistanceRange = 255.0f / distScale;
    m_Atlas.assign(static_cast<std::size_t>(m_AtlasWidth) * static_cast<std::size_t>(m_AtlasHeight), 0);
    m_Ascii.fill(-1);
    m_Glyphs.clear();

    int penX = 1;
    int penY = 1;
    int shelf = 0;
    for (const char32_t cp : Charset())
    {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index == 0 && cp != ' ')
        {
            continue;
        }
        int adv = 0;
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        Glyph g;
        g.codepoint = cp;
        g.advance = static_cast<float>(adv) * m_Scale;
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, m_Scale, index, padding, onEdge, distScale, &w, &h, &xoff, &yoff);
        if (sdf)
        {
            if (penX + w + 1 > m_AtlasWidth)
            {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            if (penY + h + 1 > m_AtlasHeight)
            {
                stbtt_FreeSDF(sdf, nullptr);
                return Status::Fail("font '" + m_Path + "' does not fit its atlas at " + std::to_string(bakeSize) + " px");
            }
            for (int y = 0; y < h; ++y)
            {
                std::memcpy(&m_Atlas[static_cast<std::size_t>(penY + y) * static_cast<std::size_t>(m_AtlasWidth) +
                                     static_cast<std::size_t>(penX)],
                            sdf + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
            }
            stbtt_FreeSDF(sdf, nullptr);
            const auto aw = static_cast<float>(m_AtlasWidth);
            const auto ah = static_cast<float>(m_AtlasHeight);
            g.u0 = static_cast<float>(penX) / aw;
            g.v0 = static_cast<float>(penY) / ah;
            g.u1 = static_cast<float>(penX + w) / aw;
            g.v1 = static_cast<float>(penY + h) / ah;
            g.xOffset = static_cast<float>(xoff);
            g.yOffset = static_cast<float>(yoff);
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
            penX += w + 1;
            shelf = std::max(shelf, h);
        }
        if (cp < 128)
        {
            m_Ascii[cp] = static_cast<std::int32_t>(m_Glyphs.size());
        }
        m_Glyphs.push_back(g);
    }
    std::sort(m_Glyphs.begin(), m_Glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    for (std::size_t i = 0; i < m_Glyphs.size(); ++i)
    {
        if (m_Glyphs[i].codepoint < 128)
        {
            m_Ascii[m_Glyphs[i].codepoint] = static_cast<std::int32_t>(i);
        }
    }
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
        return m_Glyphs[static_cast<std::size_t>(m_Ascii[cp])];
    }
    const auto it = std::lower_bound(m_Glyphs.begin(), m_Glyphs.end(), cp,
                                     [](const Glyph& g, char32_t c) { return g.codepoint < c; });
    if (it != m_Glyphs.end() && it->codepoint == cp)
    {
        return *it;
    }
    return m_Glyphs[static_cast<std::size_t>(m_Ascii['?'])];
}

float FontAtlas::Kerning(char32_t a, char32_t b) const
{
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(a), static_cast<int>(b))) *
           m_Scale;
}

float FontAtlas::MeasureWidth(std::string_view utf8, float sizePx) const
{
    float pen = 0.0f;
    char32_t prev = 0;
    for (std::size_t pos = 0; pos < utf8.size();)
    {
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (prev)
        {
            pen += Kerning(prev, cp);
        }
        pen += Find(cp).advance;
        prev = cp;
    }
    return pen * sizePx / m_BakeSize;
}

} // namespace engine
