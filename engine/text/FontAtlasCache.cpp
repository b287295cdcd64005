/*
 * Serialises a baked font to one binary file and loads it back while the key still matches. Write
 * puts down a magic, a format number, the key, the font's numbers, its glyphs and its texels, then
 * a hash of those bytes; Read walks the same layout. Writer and Reader copy raw fields with no
 * tags between them, so a change to a field's order or type must be made on both sides, along with
 * a new kFormat. An outdated file gives an empty result, a damaged one a failure.
 */
#include "engine/text/FontAtlasCache.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/RegularFile.h"

#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine
{

namespace
{
constexpr char kMagic[4] = {'G', 'B', 'F', 'A'};
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kMaxGlyphs = 65536;
constexpr int kMaxAtlasEdge = 8192;
constexpr std::size_t kMaxFileBytes = 80 * RegularFile::kMiB; // an atlas at the largest edge, and its glyphs

// Fields go to the file in the machine's own byte order: the cache never leaves the machine,
// and a file from another order fails its hash and is baked anew.
class Writer
{
public:
    // Copies the object's raw bytes, so T must be trivially copyable; struct padding would put
    // unpredictable bytes in the file and its hash.
    template <typename T>
    void Put(const T& v)
    {
        Append(&v, sizeof(T));
    }
    void PutBytes(const std::vector<std::uint8_t>& bytes) { Append(bytes.data(), bytes.size()); }
    void Append(const void* p, std::size_t n)
    {
        const std::size_t at = m_Bytes.size();
        m_Bytes.resize(at + n);
        // An empty vector may hand over a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (n > 0)
        {
            std::memcpy(m_Bytes.data() + at, p, n);
        }
    }
    std::vector<std::uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<std::uint8_t> m_Bytes;
};

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    template <typename T>
    bool Get(T& v)
    {
        // m_Pos never exceeds m_Size, so this subtraction cannot wrap. A short read leaves both
        // the position and the output unchanged.
        if (m_Size - m_Pos < sizeof(T))
        {
            return false;
        }
        std::memcpy(&v, m_Data + m_Pos, sizeof(T));
        m_Pos += sizeof(T);
        return true;
    }
    bool GetBytes(std::vector<std::uint8_t>& out, std::size_t n)
    {
        if (m_Size - m_Pos < n)
        {
            return false;
        }
        out.assign(m_Data + m_Pos, m_Data + m_Pos + n);
        m_Pos += n;
        return true;
    }
    bool AtEnd() const { return m_Pos == m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
};

// Goes field by field so that struct padding stays out of the file: a 4-byte code point and nine
// floats. GetGlyph must list the floats in this same order.
void PutGlyph(Writer& w, const Glyph& g)
{
    w.Put(static_cast<std::uint32_t>(g.codepoint));
    for (const float f : {g.u0, g.v0, g.u1, g.v1, g.xOffset, g.yOffset, g.width, g.height, g.advance})
    {
        w.Put(f);
    }
}

bool GetGlyph(Reader& r, Glyph& g)
{
    std::uint32_t cp = 0;
    bool ok = r.Get(cp);
    g.codepoint = static_cast<char32_t>(cp);
    for (float* f : {&g.u0, &g.v0, &g.u1, &g.v1, &g.xOffset, &g.yOffset, &g.width, &g.height, &g.advance})
    {
        ok = ok && r.Get(*f);
    }
    return ok;
}

// Why a file's body cannot be a baked font, or empty when it is one.
std::string ParseBody(Reader& r, BakedFont& font)
{
    std::uint32_t glyphs = 0;
    if (!r.Get(font.bakeSize) || !r.Get(font.distanceRange) || !r.Get(font.ascent) || !r.Get(font.descent) ||
        !r.Get(font.scale) || !r.Get(font.atlasWidth) || !r.Get(font.atlasHeight) || !r.Get(glyphs))
    {
        return "it is cut short";
    }
    // Checked before the resize and the texel read, so a bad count cannot ask for a huge
    // allocation. The largest atlas allowed is 8192 * 8192 = 67108864 texels.
    if (font.atlasWidth <= 0 || font.atlasHeight <= 0 || font.atlasWidth > kMaxAtlasEdge ||
        font.atlasHeight > kMaxAtlasEdge || glyphs == 0 || glyphs > kMaxGlyphs)
    {
        return "its sizes are out of range";
    }
    font.glyphs.resize(glyphs);
    for (Glyph& g : font.glyphs)
    {
        if (!GetGlyph(r, g))
        {
            return "it is cut short";
        }
    }
    // Code points must not descend; equal neighbours pass.
    for (std::size_t i = 1; i < font.glyphs.size(); ++i)
    {
        if (font.glyphs[i - 1].codepoint > font.glyphs[i].codepoint)
        {
            return "its glyphs are out of order";
        }
    }
    const auto texels = static_cast<std::size_t>(font.atlasWidth) * static_cast<std::size_t>(font.atlasHeight);
    // Bytes left over after the texels are as wrong as missing ones: the atlas must end exactly
    // where the body does.
    if (!r.GetBytes(font.atlas, texels) || !r.AtEnd())
    {
        return "its atlas has the wrong length";
    }
    return {};
}
} // namespace

std::filesystem::path FontAtlasCache::DefaultFolder()
{
    // A relative XDG_CACHE_HOME is ignored and HOME is tried instead.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    {
        return std::filesystem::path(xdg) / "groundbreak";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return std::filesystem::path(home) / ".cache" / "groundbreak";
    }
    return {};
}

std::filesystem::path FontAtlasCache::FileFor(const std::filesystem::path& folder, const std::filesystem::path& fontPath,
                                              float bakeSize)
{
    // Sans.ttf at 48.0 becomes Sans-48.atlas. The font's folder and the fraction of the size are
    // dropped, so the name alone does not identify a bake; Read relies on the key for that.
    return folder / (fontPath.stem().string() + "-" + std::to_string(static_cast<int>(bakeSize)) + ".atlas");
}

std::uint64_t FontAtlasCache::Hash(const void* data, std::size_t bytes, std::uint64_t seed)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
    std::size_t i = 0;
    // Twenty bytes go in as two 8-byte words and four single bytes. Multiplication carries a
    // change only upwards, so the shift brings high bits back down for the next round.
    for (; i + 8 <= bytes; i += 8)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i)
    {
        h = (h ^ p[i]) * 0x100000001B3ull;
    }
    return h ^ (h >> 32);
}

Result<std::optional<BakedFont>> FontAtlasCache::Read(const std::filesystem::path& file, const FontCacheKey& key)
{
    using R = Result<std::optional<BakedFont>>;
    std::error_code ec;
    // A failed lookup also returns false here, so it counts as no file rather than an error.
    if (!std::filesystem::exists(file, ec))
    {
        return R::Ok(std::nullopt);
    }
    auto read = RegularFile::Read(file, kMaxFileBytes, "font atlas cache");
    if (!read)
    {
        return R::Fail(read.Error());
    }
    const std::string& text = read.Value();
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto damaged = [&file](const std::string& why) { return R::Fail("font atlas cache '" + file.string() + "' is damaged: " + why); };
    // The head is 4 + 4 + 32 = 40 bytes, so with the 8-byte hash a file under 48 bytes is turned
    // away. The five header reads below therefore cannot run short, and their results go
    // unchecked.
    constexpr std::size_t kHead = sizeof(kMagic) + sizeof(kFormat) + sizeof(FontCacheKey);
    if (bytes.size() < kHead + sizeof(std::uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    {
        return damaged("it is not an atlas file");
    }
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof(stored));
    if (stored != Hash(bytes.data(), body))
    {
        return damaged("its contents do not match their checksum");
    }
    Reader r(bytes.data() + sizeof(kMagic), body - sizeof(kMagic));
    std::uint32_t format = 0;
    FontCacheKey stale;
    r.Get(format);
    r.Get(stale.fileSize);
    r.Get(stale.modified);
    r.Get(stale.contentHash);
    r.Get(stale.settingsHash);
    if (format != kFormat || !(stale == key))
    {
        return R::Ok(std::nullopt); // an older format, another font or other settings: bake anew
    }
    BakedFont font;
    if (const std::string why = ParseBody(r, font); !why.empty())
    {
        return damaged(why);
    }
    return R::Ok(std::move(font));
}

Status FontAtlasCache::Write(const std::filesystem::path& file, const FontCacheKey& key, const BakedFont& font)
{
    Writer w;
    for (const char c : kMagic)
    {
        w.Put(c);
    }
    w.Put(kFormat);
    w.Put(key.fileSize);
    w.Put(key.modified);
    w.Put(key.contentHash);
    w.Put(key.settingsHash);
    w.Put(font.bakeSize);
    w.Put(font.distanceRange);
    w.Put(font.ascent);
    w.Put(font.descent);
    w.Put(font.scale);
    w.Put(font.atlasWidth);
    w.Put(font.atlasHeight);
    w.Put(static_cast<std::uint32_t>(font.glyphs.size()));
    for (const Glyph& g : font.glyphs)
    {
        PutGlyph(w, g);
    }
    w.PutBytes(font.atlas);
    // The hash is computed before Put appends it, so it covers everything ahead of itself, which
    // is the range Read checks.
    w.Put(Hash(w.Bytes().data(), w.Bytes().size()));

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
    {
        return Status::Fail("cannot make the font atlas cache folder '" + file.parent_path().string() +
                            "': " + ec.message());
    }
    const auto& bytes = w.Bytes();
    return AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                             "font atlas cache");
}

} // namespace engine
