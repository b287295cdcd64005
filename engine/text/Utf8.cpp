/*
 * Turns one UTF-8 sequence into a code point: the lead byte sets the length and each continuation
 * byte adds six bits.
 */
#include "engine/text/Utf8.h"

namespace engine
{

char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    constexpr char32_t kBad = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must pass a `pos` below text.size(); an empty text has no valid position.
    const unsigned char c = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80)
    {
        ++pos;
        return c;
    }
    if ((c & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = c & 0x1F;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = c & 0x0F;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = c & 0x07;
    }
    else
    {
        ++pos;
        return kBad;
    }
    if (pos + static_cast<std::size_t>(extra) >= text.size())
    {
        ++pos;
        return kBad;
    }
    for (int i = 1; i <= extra; ++i)
    {
        const unsigned char cc = byte(pos + static_cast<std::size_t>(i));
        if ((cc & 0xC0) != 0x80)
        {
            ++pos;
            return kBad;
        }
        // For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as C0 80 for 0, as well as surrogates and values past the
    // Unicode range.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++pos;
        return kBad;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace engine
