/*
 * Replaces a file by way of a temporary one. The order of steps carries the guarantee: the bytes
 * must be on disk before the rename shows them under the real name, and the folder is flushed only
 * once it holds that name. A step that fails after the temporary file exists, up to the rename,
 * unlinks it and reports the saved errno.
 */
#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{

Status Failure(const std::filesystem::path& file, const std::string& what, const char* step, int error)
{
    return Status::Fail(file.string() + ": cannot write the " + what + " (" + step + ": " +
                        std::strerror(error) + "); the previous file, if any, is unchanged");
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written; the same range is tried again.
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            // A write of zero bytes sets no errno, and retrying it could loop forever, so it is
            // reported as an I/O error.
            if (n == 0)
            {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder holds the rename: flushing it makes the new name durable. Some file systems
// refuse to fsync a directory (EINVAL); the data itself is on disk by then.
bool SyncFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent path, which stands for the current directory.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
    {
        return false;
    }
    const bool ok = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    return ok;
}

} // namespace

Status AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, const std::string& what)
{
    // The temporary file shares the target's folder because rename cannot cross file systems.
    const std::filesystem::path folder = file.parent_path();
    // mkstemp makes the name unique and the file private (0600); it gets the usual mode below.
    // Appended piece by piece: GCC 12's -Wrestrict misreads `"." + name + …` at -O3.
    std::string name = ".";
    name += file.filename().string();
    name += ".tmp-XXXXXX";
    std::string pattern = (folder / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
    {
        return Failure(file, what, "creating a temporary file beside it", errno);
    }
    // umask can only be read by setting it, so the old value is put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    auto abandon = [&](const char* step)
    {
        // Saved first, since close and unlink may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return Failure(file, what, step, error);
    };
    // With a mask of 022 the mode becomes 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0)
    {
        return abandon("setting its mode");
    }
    if (!WriteAll(fd, bytes))
    {
        return abandon("writing");
    }
    if (::fsync(fd) != 0)
    {
        return abandon("flushing to disk");
    }
    // Handled without abandon, which would close the descriptor a second time.
    if (::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(pattern.c_str());
        return Failure(file, what, "closing", error);
    }
    if (::rename(pattern.c_str(), file.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(pattern.c_str());
        return Failure(file, what, "renaming into place", error);
    }
    // The rename has already happened, so Failure's "unchanged" message would be false here.
    if (!SyncFolder(folder))
    {
        return Status::Fail(file.string() + ": the " + what +
                            " is written, but its folder could not be flushed (" + std::strerror(errno) +
                            "); a power cut now could still lose it");
    }
    return Status::Ok();
}

} // namespace engine
