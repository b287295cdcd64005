#include "engine/assets/ContentDirectory.h"

#include <cstdlib>
#include <system_error>

// The build passes the install layout's own relative path, so a changed CMAKE_INSTALL_DATADIR
// or BINDIR moves the lookup along with the files.
#ifndef GB_CONTENT_FROM_BINDIR
#define GB_CONTENT_FROM_BINDIR "../share/groundbreak/content"
#endif

namespace engine
{

namespace fs = std::filesystem;

namespace
{

Result<fs::path> Existing(const fs::path& dir, const char* origin)
{
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
    {
        return Result<fs::path>::Fail(std::string("content directory ") + dir.string() + " (" + origin +
                                      ") is not a directory");
    }
    return Result<fs::path>::Ok(dir);
}

} // namespace

Result<fs::path> ContentDirectory::Resolve(const std::optional<fs::path>& explicitPath)
{
    if (explicitPath)
    {
        return Existing(*explicitPath, "given explicitly");
    }
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env)
    {
        return Existing(env, "from GB_CONTENT_DIR");
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
    {
        return Result<fs::path>::Fail(
            "cannot find the content directory: set GB_CONTENT_DIR (the executable's "
            "path is unknown: " +
            ec.message() + ")");
    }
    return BesideExecutable(exe);
}

// The installed place is tried first: an installed game must never pick up a stray content/
// folder above its prefix (say /content on a build machine) while its own files are there.
Result<fs::path> ContentDirectory::BesideExecutable(const fs::path& executable)
{
    std::error_code ec;
    const fs::path installed = (executable.parent_path() / InstalledLocation()).lexically_normal();
    if (fs::is_directory(installed, ec))
    {
        return Result<fs::path>::Ok(installed);
    }
    for (fs::path dir = executable.parent_path();; dir = dir.parent_path())
    {
        if (fs::is_directory(dir / "content", ec))
        {
            return Result<fs::path>::Ok(dir / "content");
        }
        if (dir == dir.root_path() || dir.empty())
        {
            break;
        }
    }
    return Result<fs::path>::Fail("cannot find the content directory: set GB_CONTENT_DIR (neither " +
                                  installed.string() + " nor a content/ folder beside " + executable.string() +
                                  " or above it)");
}

fs::path ContentDirectory::InstalledLocation() { return GB_CONTENT_FROM_BINDIR; }

} // namespace engine
