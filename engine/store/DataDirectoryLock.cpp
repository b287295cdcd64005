/*
 * Opens the lock file, tries to lock it without waiting, then records this process's id for a
 * rival to report. Only a lock held elsewhere is an error; a folder that cannot be locked gives a
 * successful result with descriptor -1 and a note. The open descriptor carries the lock, so a move
 * hands it over and closing it releases the lock.
 */
#include "engine/store/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace engine
{

namespace
{

// Reads at most 31 bytes, so "1234\n" becomes " (process 1234)". Empty or non-numeric content
// gives an empty string, and the caller's message then goes without the id.
std::string HolderOf(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
    {
        pid.pop_back();
    }
    return pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ? std::string()
                                                                                   : " (process " + pid + ")";
}

} // namespace

Result<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& directory)
{
    using R = Result<DataDirectoryLock>;
    const std::filesystem::path file = directory / kFileName;
    // No O_TRUNC: the holder's id must still be there for a second process to read.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
    {
        // A read-only folder may still hold the lock file of an earlier run: a lock on a
        // read-only descriptor is as good.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0)
    {
        return R::Ok(DataDirectoryLock(-1, "data folder " + directory.string() + " cannot be locked (" +
                                               file.string() + ": " + std::strerror(errno) + ")"));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // Saved at once, since the read and the close below can overwrite errno.
        const int error = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK)
        {
            return R::Fail("data folder " + directory.string() + " is in use by another groundbreak" +
                           holder +
                           "; one game at a time can use a data folder (quit the other one, or pass another "
                           "--data-dir)");
        }
        return R::Ok(DataDirectoryLock(-1, "data folder " + directory.string() +
                                               " cannot be locked: " + std::strerror(error)));
    }
    // Best effort: the id only serves the other process's message.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied before writing: "99\n" over "12345\n" would otherwise leave "99\n45\n". With a
    // read-only descriptor this call fails and the write is skipped, but the lock stays.
    if (::ftruncate(fd, 0) == 0)
    {
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return R::Ok(DataDirectoryLock(fd, {}));
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : m_Fd(other.m_Fd), m_Note(std::move(other.m_Note))
{
    // Otherwise the source's destructor would close the descriptor and drop the lock now held
    // here.
    other.m_Fd = -1;
}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept
{
    if (this != &other)
    {
        // The lock held so far is released before the other one is taken over.
        if (m_Fd >= 0)
        {
            ::close(m_Fd);
        }
        m_Fd = other.m_Fd;
        m_Note = std::move(other.m_Note);
        other.m_Fd = -1;
    }
    return *this;
}

DataDirectoryLock::~DataDirectoryLock()
{
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
    }
}

} // namespace engine
