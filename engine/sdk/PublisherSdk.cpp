/*
 * Records level notices and tells listeners when the SDK is ready. The three notice methods share
 * Record, which stores the event in memory first and then has Append write it as a JSON line, so a
 * failed write loses only the file copy. Initialize just notes the current frame; OnFrameBegin of
 * a later frame makes the calls.
 */
#include "engine/sdk/PublisherSdk.h"

#include "engine/scene/World.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine
{

namespace
{

std::string UtcNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills a local struct, where gmtime would use a shared one: separate worlds may run on
    // separate threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

PublisherSdk::PublisherSdk(World& world, std::filesystem::path dataDirectory) : m_World(world)
{
    if (dataDirectory.empty())
    {
        if (Result<PrivateFolder> folder = PrivateFolder::Create())
        {
            // Kept as a member so the folder lasts as long as the service. If creating it fails,
            // the path stays empty, which tells Record to skip the file.
            m_Private.emplace(std::move(folder.Value()));
            dataDirectory = m_Private->Path();
        }
        else
        {
            m_World.GetLog().Error("publisher sdk: " + folder.Error() +
                                   "; level notices are kept in memory only");
        }
    }
    m_AnalyticsPath = dataDirectory.empty() ? std::filesystem::path() : dataDirectory / kAnalyticsFile;
    if (m_AnalyticsPath.empty())
    {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(m_AnalyticsPath.parent_path(), error);
    // The path stays set after this error, so later notices still try the file and log their own
    // failure.
    if (error)
    {
        m_World.GetLog().Error("publisher sdk: cannot create the data directory '" +
                               m_AnalyticsPath.parent_path().string() + "': " + error.message() +
                               "; level notices are kept in memory only");
    }
}

PublisherSdk& PublisherSdk::Install(World& world, std::filesystem::path dataDirectory)
{
    // A second call returns the first instance and ignores its own `dataDirectory`.
    if (PublisherSdk* existing = Find(world))
    {
        return *existing;
    }
    return world.EmplaceService<PublisherSdk>(world, std::move(dataDirectory));
}

PublisherSdk* PublisherSdk::Find(World& world)
{
    return world.FindService<PublisherSdk>();
}

void PublisherSdk::Initialize()
{
    if (m_InitializeFrame >= 0)
    {
        return;
    }
    m_InitializeFrame = m_World.Time().FrameCount();
}

void PublisherSdk::OnFrameBegin()
{
    // Initialize called during frame 10 stores 10, so frame 10 does not pass this check and frame
    // 11 does. A stored -1 means Initialize has not been called.
    if (m_InitializeFrame < 0 || m_World.Time().FrameCount() <= m_InitializeFrame)
    {
        return;
    }
    m_Ready = true;
    // Index loop: a listener may register another (told on the next frame).
    const std::size_t count = m_Listeners.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_Listeners[i].told)
        {
            continue;
        }
        m_Listeners[i].told = true;
        // Copied because the call may register a listener and reallocate the vector.
        const Listener listener = m_Listeners[i];
        if (Object* owner = listener.owner.Get())
        {
            listener.call(owner);
        }
    }
    // Erased after the loop to keep its indices valid. Listeners whose owner is gone go too; those
    // registered during the loop are not yet told and stay.
    std::erase_if(m_Listeners, [](const Listener& l) { return l.told; });
}

void PublisherSdk::LevelStarted(LevelType type, std::int64_t level, std::string_view text)
{
    Record(LevelNotice::Started, type, level, text);
}

void PublisherSdk::LevelCompleted(LevelType type, std::int64_t level, std::string_view text)
{
    Record(LevelNotice::Completed, type, level, text);
}

void PublisherSdk::LevelFailed(LevelType type, std::int64_t level, std::string_view text)
{
    Record(LevelNotice::Failed, type, level, text);
}

void PublisherSdk::Record(LevelNotice notice, LevelType type, std::int64_t level, std::string_view text)
{
    AnalyticsEvent& e = m_Events.emplace_back();
    e.notice = notice;
    e.type = type;
    e.level = level;
    e.text.assign(text);
    e.frame = m_World.Time().FrameCount();
    e.gameTime = m_World.Time().TimeAsDouble();

    const nlohmann::json line = {{"event", AnalyticsEvent::NoticeName(notice)},
                                 {"level", level},
                                 {"level_type", static_cast<std::int32_t>(type)},
                                 {"text", e.text},
                                 {"frame", e.frame},
                                 {"game_time", e.gameTime},
                                 {"utc", UtcNow()}};
    // dump without indentation yields one line and escapes line breaks inside the text, so a
    // notice never spans two lines.
    if (!m_AnalyticsPath.empty())
    {
        (void)Append(line.dump() + "\n");
    }
}

// Opened per notice and written at once: notices are rare, and a crash right after one must
// not lose it.
bool PublisherSdk::Append(const std::string& line)
{
    auto fail = [&](const std::string& why)
    {
        m_World.GetLog().Error("publisher sdk: cannot append to '" + m_AnalyticsPath.string() + "': " + why +
                               "; the notice is kept in memory only");
        return false;
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(m_AnalyticsPath, ec);
    // Rotates before the write that would pass the cap: 1,048,500 bytes plus a 100-byte line
    // exceeds 1,048,576, so the file is renamed first. A missing file sets `ec` and skips this;
    // open then creates it.
    if (!ec && size + line.size() > kMaxAnalyticsBytes)
    {
        std::filesystem::rename(m_AnalyticsPath, m_AnalyticsPath.string() + ".1", ec);
        if (ec)
        {
            return fail("cannot rotate it: " + ec.message());
        }
    }
    // O_NONBLOCK keeps a pipe without a reader from blocking the frame here, and O_NOFOLLOW makes
    // a symbolic link fail with ELOOP. A new file is readable and writable by its owner only.
    const int fd = ::open(m_AnalyticsPath.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        return fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    struct stat info
    {
    };
    // Checks the opened descriptor, not the path, which could name another file by now. The size
    // read here is also where a partial write is cut back to.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return fail("it is not a regular file");
    }
    const ssize_t written = ::write(fd, line.data(), line.size());
    // Saved at once, since ftruncate and close may overwrite errno.
    const int error = errno;
    // If 40 bytes of a 100-byte line reach a 5,000-byte file, it is cut back to 5,000. A result of
    // 0 or -1 added nothing.
    if (written > 0 && written != static_cast<ssize_t>(line.size()))
    {
        // Part of a line (a disk filling up) would leave the file unreadable as JSON lines:
        // the file goes back to its last whole line.
        (void)!::ftruncate(fd, info.st_size);
    }
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()))
    {
        return fail(written < 0 ? std::strerror(error) : "the disk is full");
    }
    return true;
}

} // namespace engine
