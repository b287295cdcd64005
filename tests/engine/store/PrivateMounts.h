#pragma once

// Fault injection through mounts, for the tests of this folder: a small tmpfs (a full disk),
// a read-only remount (a read-only folder) and a read-only bind of one file (a read-only file
// in a writable folder; root ignores permission bits, so chmod alone proves nothing for it).
// Everything happens in a mount namespace of the test's own process, so nothing outlives it.
// Where namespaces or mounts are not allowed, Enter() says why and the test skips.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>

namespace gbtest
{

class PrivateMounts
{
public:
    /// Moves this process into a mount namespace of its own; empty on success, else why not.
    static std::string Enter()
    {
        if (::unshare(CLONE_NEWNS) != 0)
        {
            return std::string("cannot make a private mount namespace (needs root or CAP_SYS_ADMIN): ") +
                   std::strerror(errno);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        {
            return std::string("cannot make the mounts private: ") + std::strerror(errno);
        }
        return {};
    }
    /// A tmpfs of `kib` KiB on `dir`; empty on success.
    static std::string Tmpfs(const std::filesystem::path& dir, int kib)
    {
        const std::string options = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        {
            return "cannot mount a tmpfs on " + dir.string() + ": " + std::strerror(errno);
        }
        return {};
    }
    /// Makes the mount on `dir` read-only; empty on success.
    static std::string RemountReadOnly(const std::filesystem::path& dir)
    {
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        {
            return "cannot remount " + dir.string() + " read-only: " + std::strerror(errno);
        }
        return {};
    }
    /// Makes `path` (a file or a folder) read-only where it is; empty on success.
    static std::string BindReadOnly(const std::filesystem::path& path)
    {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        {
            return "cannot bind " + path.string() + " read-only: " + std::strerror(errno);
        }
        return {};
    }
    /// Undoes a mount on `path`.
    static void Unmount(const std::filesystem::path& path) { ::umount2(path.c_str(), MNT_DETACH); }
};

} // namespace gbtest
