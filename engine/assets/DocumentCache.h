#pragma once

#include "engine/core/Result.h"
#include "engine/serial/JsonDocument.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine
{

/// Parsed content files shared by the worlds of one process (an autoplay batch boots a world a
/// match, and each boot read and parsed the same files again). A file is parsed once and handed
/// out while it is the same regular file of the same size and modification time; a file that
/// changed (or was replaced by another) is read again. A cache that keeps the first reads
/// (Freshness::FirstRead) hands out what it read first without looking at the file again: a
/// batch's matches then all play on the content as it was when the batch read it. A failed read
/// is never kept, so every fault is reported as a direct read reports it. Thread-safe: batch
/// jobs share one. Ownership: holds the documents; callers share them (immutable).
class DocumentCache
{
public:
    /// Whether a file read before is looked at again on each load.
    enum class Freshness : std::uint8_t
    {
        Recheck,   ///< read again when the file changed since
        FirstRead, ///< the first successful read holds for the cache's life
    };

    /// A cache whose documents are as fresh as `freshness` says.
    explicit DocumentCache(Freshness freshness = Freshness::Recheck) : m_Freshness(freshness) {}

    /// The parsed file, read through JsonDocument::LoadFile (its checks and messages) unless the
    /// same file was parsed before.
    Result<std::shared_ptr<const JsonDocument>> Load(const std::filesystem::path& file,
                                                     std::size_t maxBytes = JsonDocument::kMaxFileBytes);
    /// Files read and parsed so far (a hit reads nothing).
    std::size_t Reads() const;

private:
    // What identifies a file's contents without reading them: one stat() of it.
    struct Stamp
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t writtenSeconds = 0;
        std::int64_t writtenNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    struct Entry
    {
        Stamp stamp;
        std::size_t maxBytes = 0;
        std::shared_ptr<const JsonDocument> document;
    };

    Freshness m_Freshness;
    mutable std::mutex m_Lock;
    std::unordered_map<std::string, Entry> m_Files;
    std::size_t m_Reads = 0;
};

} // namespace engine
