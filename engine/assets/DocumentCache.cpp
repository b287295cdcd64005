#include "engine/assets/DocumentCache.h"

#include <sys/stat.h>

namespace engine
{

Result<std::shared_ptr<const JsonDocument>> DocumentCache::Load(const std::filesystem::path& file,
                                                                std::size_t maxBytes)
{
    using R = Result<std::shared_ptr<const JsonDocument>>;
    const std::string key = file.string();
    if (m_Freshness == Freshness::FirstRead)
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        if (const auto it = m_Files.find(key); it != m_Files.end() && it->second.maxBytes == maxBytes)
        {
            return R::Ok(it->second.document);
        }
    }
    // What the file is now, in one stat() (a batch's level select asks for every level file each
    // match): anything but a regular file (or one that cannot be looked at) goes the direct way,
    // which names the fault.
    struct stat info
    {
    };
    const bool known = ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const Stamp stamp =
        known ? Stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                      static_cast<std::int64_t>(info.st_mtim.tv_nsec)}
              : Stamp{};
    if (known)
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        if (const auto it = m_Files.find(key);
            it != m_Files.end() && it->second.stamp == stamp && it->second.maxBytes == maxBytes)
        {
            return R::Ok(it->second.document);
        }
    }
    Result<JsonDocument> read = JsonDocument::LoadFile(file, maxBytes);
    const std::lock_guard<std::mutex> hold(m_Lock);
    ++m_Reads;
    if (!read)
    {
        m_Files.erase(key);
        return R::Fail(read.Error());
    }
    auto document = std::make_shared<const JsonDocument>(std::move(read.Value()));
    if (known)
    {
        m_Files[key] = Entry{stamp, maxBytes, document};
    }
    return R::Ok(std::move(document));
}

std::size_t DocumentCache::Reads() const
{
    const std::lock_guard<std::mutex> hold(m_Lock);
    return m_Reads;
}

} // namespace engine
