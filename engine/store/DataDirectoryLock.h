#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

namespace engine
{

/// One game per data folder: an advisory lock (flock) on "<folder>/groundbreak.lock", held
/// for as long as the object lives, so a second process on the same saves can say so and stop
/// before it writes an older total over the first one's. The lock file holds the holder's
/// process id for that message; the lock itself goes with the process, however it ends (no
/// stale lock after a crash). A folder where the lock file can neither be created nor opened
/// (read-only, no permission) is not locked: nothing can be saved there anyway, and the
/// object says so (Held() is false). Ownership: owns the lock file's descriptor; move-only.
class DataDirectoryLock
{
public:
    static constexpr const char* kFileName = "groundbreak.lock"; ///< the lock file in the folder

    /// Takes the lock on `directory` (which must exist). Fails when another process holds it,
    /// with a message naming the folder and that process.
    static Result<DataDirectoryLock> Acquire(const std::filesystem::path& directory);

    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

    /// True when this process holds the lock (false only where the folder allows no lock file).
    bool Held() const { return m_Fd >= 0; }
    /// Why the folder is not locked (empty when Held()).
    const std::string& Note() const { return m_Note; }

private:
    DataDirectoryLock(int fd, std::string note) : m_Fd(fd), m_Note(std::move(note)) {}

    int m_Fd = -1;
    std::string m_Note;
};

} // namespace engine
