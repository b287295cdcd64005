/*
 * Reads a whole regular file into memory under a size cap and reports failures as readable
 * messages. Read opens the path first and then makes its checks and reads through that one
 * descriptor, so they all concern the same file. KindOf and DescribeSize only word the messages.
 */
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{

// Closes the descriptor on every way out.
class Descriptor
{
public:
    // Takes ownership of fd; a negative value from a failed open is accepted and not closed.
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor()
    {
        if (m_Fd >= 0)
        {
            ::close(m_Fd);
        }
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
    {
        return "a directory";
    }
    if (S_ISFIFO(mode))
    {
        return "a pipe (FIFO)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode))
    {
        return "a device";
    }
    if (S_ISSOCK(mode))
    {
        return "a socket";
    }
    return "not a regular file";
}

} // namespace

std::string RegularFile::DescribeSize(std::size_t bytes)
{
    char text[48];
    // Exact multiples print without a decimal, so a limit reads "8 MiB" while a size one byte
    // above it reads "8.0 MiB". Smaller sizes use KiB: 1536 gives "1.5 KiB".
    if (bytes >= kMiB && bytes % kMiB == 0)
    {
        std::snprintf(text, sizeof text, "%zu MiB", bytes / kMiB);
    }
    else if (bytes >= kMiB)
    {
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / static_cast<double>(kMiB));
    }
    else if (bytes >= 1024)
    {
        std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
    }
    else
    {
        std::snprintf(text, sizeof text, "%zu bytes", bytes);
    }
    return text;
}

Result<std::string> RegularFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                      const std::string& what)
{
    using R = Result<std::string>;
    const std::string name = file.string();
    // Non-blocking, so that opening a FIFO with no writer returns at once; the mode is checked
    // on the descriptor itself, so a file swapped for something else after a check of the path
    // cannot slip through.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
    {
        return R::Fail(name + ": cannot read: " + std::strerror(errno));
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0)
    {
        return R::Fail(name + ": cannot read: " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode))
    {
        return R::Fail(name + ": cannot read: it is " + KindOf(info.st_mode) + ", not a regular file (a " +
                       what + " must be one)");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // Refuses by the reported size before allocating the buffer; the loop below enforces the cap
    // again on the bytes that really arrive.
    if (size > maxBytes)
    {
        return R::Fail(name + ": the " + what + " is too large (" + DescribeSize(size) + "; at most " +
                       DescribeSize(maxBytes) + ")");
    }
    std::string text(size, '\0');
    std::size_t got = 0;
    // One byte past the size it had: a file still growing must not get past the cap either.
    while (got <= maxBytes)
    {
        // A full buffer grows by one byte to ask for more. A 5-byte file fills the buffer, grows
        // it to 6, and the next read returns 0 at the end of the file. A file that reports size 0
        // is still read this way.
        if (got == text.size())
        {
            text.resize(got + 1);
        }
        const ssize_t n = ::read(fd.Get(), text.data() + got, text.size() - got);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            return R::Fail(name + ": cannot read: " + std::strerror(errno));
        }
        if (n == 0)
        {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // got stops at maxBytes + 1 at the latest, which is enough to prove the file exceeds the cap.
    if (got > maxBytes)
    {
        return R::Fail(name + ": the " + what + " is too large (more than " + DescribeSize(maxBytes) + ")");
    }
    // Drops the probe byte, and the unused tail if the file shrank after fstat.
    text.resize(got);
    return R::Ok(std::move(text));
}

} // namespace engine
