#pragma once

#include "engine/core/Result.h"
#include "engine/text/BakedFont.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine
{

/// What a cached atlas was baked from: the font file (size, modification time, a hash of its
/// bytes) and the bake's settings (size, charset, atlas format). A cache file is used only
/// when every field matches.
struct FontCacheKey
{
    std::uint64_t fileSize = 0;     ///< font file size in bytes
    std::int64_t modified = 0;      ///< font file modification time, nanoseconds since the epoch
    std::uint64_t contentHash = 0;  ///< hash of the font file's bytes
    std::uint64_t settingsHash = 0; ///< hash of the bake settings

    bool operator==(const FontCacheKey&) const = default;
};

/// Baked font atlases kept on disk so a start need not bake them again (baking the UI font
/// takes about a tenth of a second). One file per font and bake size under the cache folder;
/// written to a temporary file and renamed into place, so a reader never sees half a file; a
/// file that fails its checks is reported and baked anew. Ownership: stateless.
class FontAtlasCache
{
public:
    /// $XDG_CACHE_HOME/groundbreak, or ~/.cache/groundbreak; empty when neither is known.
    static std::filesystem::path DefaultFolder();
    /// The cache file for the font at `fontPath` baked at `bakeSize` pixels, under `folder`.
    static std::filesystem::path FileFor(const std::filesystem::path& folder, const std::filesystem::path& fontPath,
                                         float bakeSize);
    /// The 64-bit hash the keys use (FNV-1a over 8-byte words).
    static std::uint64_t Hash(const void* data, std::size_t bytes, std::uint64_t seed = 0);

    /// The atlas stored at `file` for `key`: nothing when there is no file or it was baked from
    /// something else (a changed font or settings); a failure naming the file and what is wrong
    /// when it is damaged.
    static Result<std::optional<BakedFont>> Read(const std::filesystem::path& file, const FontCacheKey& key);
    /// Stores `font` for `key` at `file` (folders made as needed; temporary file, then rename).
    static Status Write(const std::filesystem::path& file, const FontCacheKey& key, const BakedFont& font);
};

} // namespace engine
