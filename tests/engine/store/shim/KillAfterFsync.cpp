// A preloaded library for crash tests: it lets every fsync and fdatasync through, and right
// after the N-th one on a file whose path contains a given text (the save database, its
// journal, their folder) it kills the process with SIGKILL, as a power cut or an OOM kill
// would, before the program learns that the data is on disk.
//
//   GB_FSYNC_MATCH=<text>     which files count (a part of their path); unset: none
//   GB_KILL_AFTER_FSYNC=<n>   kill right after the n-th counted sync (1 = the first); unset: never
//   GB_FSYNC_LOG=<file>       append one line per counted sync ("<n> <path>"), to learn how many
//                             a whole run makes
//
// Under AddressSanitizer run with ASAN_OPTIONS=verify_asan_link_order=0 (this library comes
// first in the preload list, the sanitizer's runtime second).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace
{

using SyncFn = int (*)(int);

std::atomic<long> g_Counted{0};

bool PathOf(int fd, char* out, std::size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, out, size - 1);
    if (n <= 0)
    {
        return false;
    }
    out[n] = '\0';
    return true;
}

void AfterSync(int fd)
{
    const char* match = std::getenv("GB_FSYNC_MATCH");
    if (!match || !*match)
    {
        return;
    }
    char path[PATH_MAX];
    if (!PathOf(fd, path, sizeof path) || !std::strstr(path, match))
    {
        return;
    }
    const long n = ++g_Counted;
    if (const char* log = std::getenv("GB_FSYNC_LOG"); log && *log)
    {
        const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (out >= 0)
        {
            char line[PATH_MAX + 32];
            const int len = std::snprintf(line, sizeof line, "%ld %s\n", n, path);
            if (len > 0)
            {
                (void)!::write(out, line, static_cast<std::size_t>(len));
            }
            ::close(out);
        }
    }
    if (const char* kill = std::getenv("GB_KILL_AFTER_FSYNC"); kill && std::atol(kill) == n)
    {
        ::raise(SIGKILL);
    }
}

SyncFn Next(const char* name)
{
    return reinterpret_cast<SyncFn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncFn real = Next("fsync");
    const int rc = real(fd);
    AfterSync(fd);
    return rc;
}

extern "C" int fdatasync(int fd)
{
    static const SyncFn real = Next("fdatasync");
    const int rc = real(fd);
    AfterSync(fd);
    return rc;
}
