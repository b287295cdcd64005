#include "engine/assets/DocumentCache.h"

#include <system_error>

namespace engine
{

Result<std::shared_ptr<const JsonDocument>> DocumentCache::Load(const std::filesystem::path& file,
                                                                std::size_t maxBytes)
{
    using R = Result<std::shared_ptr<const JsonDocument>>;
    // What the file is now: anything but a regular file (or one that cannot be looked at) goes
    // the direct way, which names the fault.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    const bool regular = !error && std::filesystem::is_regular_file(status);
    const std::uintmax_t size = regular ? std::filesystem::file_size(file, error) : 0;
    const std::filesystem::file_time_type written =
        regular && !error ? std::filesystem::last_write_time(file, error) : std::filesystem::file_time_type();
    const bool known = regular && !error;
    const std::string key = file.string();
    if (known)
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        if (const auto it = m_Files.find(key); it != m_Files.end() && it->second.size == size &&
                                               it->second.written == written &&
                                               it->second.maxBytes == maxBytes)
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
        m_Files[key] = Entry{size, written, maxBytes, document};
    }
    return R::Ok(std::move(document));
}

std::size_t DocumentCache::Reads() const
{
    const std::lock_guard<std::mutex> hold(m_Lock);
    return m_Reads;
}

} // namespace engine
