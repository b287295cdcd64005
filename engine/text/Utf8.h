#pragma once

#include <cstddef>
#include <string_view>

namespace engine
{

/// Decodes the code point starting at `text[pos]` and moves `pos` past it; malformed bytes
/// decode as U+FFFD one byte at a time, so a broken string never stalls a loop.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

} // namespace engine
