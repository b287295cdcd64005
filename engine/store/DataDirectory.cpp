/*
 * Works out where saves and cache files go and makes a chosen folder ready for use. The
 * environment is first captured into a plain struct; the lookups then only combine its strings,
 * without touching the disk, and fail when no base folder is left to try. Creating and checking
 * the folder is a separate step, run on the path a lookup returned.
 */
#include "engine/store/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine
{

namespace fs = std::filesystem;

DataDirectory::Environment DataDirectory::Environment::FromProcess()
{
    Environment env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"))
    {
        env.xdgDataHome = xdg;
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"))
    {
        env.xdgCacheHome = xdg;
    }
    // A HOME that is set but empty is kept as it is and does not lead to the password database;
    // the lookups then treat it as missing.
    if (const char* home = std::getenv("HOME"))
    {
        env.home = home;
    }
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
    {
        env.home = pw->pw_dir;
    }
    return env;
}

Result<fs::path> DataDirectory::Resolve(const std::optional<fs::path>& explicitPath, const Environment& env)
{
    if (explicitPath)
    {
        if (explicitPath->empty())
        {
            return Result<fs::path>::Fail("the data directory given is empty");
        }
        // Used exactly as given: kAppFolder is added only under the XDG and HOME bases.
        return Result<fs::path>::Ok(*explicitPath);
    }
    if (env.xdgDataHome && !env.xdgDataHome->empty() && fs::path(*env.xdgDataHome).is_absolute())
    {
        return Result<fs::path>::Ok(fs::path(*env.xdgDataHome) / kAppFolder);
    }
    if (env.home && !env.home->empty())
    {
        return Result<fs::path>::Ok(fs::path(*env.home) / ".local" / "share" / kAppFolder);
    }
    return Result<fs::path>::Fail(
        "cannot find a data directory: neither XDG_DATA_HOME nor HOME is set (pass --data-dir)");
}

Result<fs::path> DataDirectory::ResolveCache(const Environment& env)
{
    if (env.xdgCacheHome && !env.xdgCacheHome->empty() && fs::path(*env.xdgCacheHome).is_absolute())
    {
        return Result<fs::path>::Ok(fs::path(*env.xdgCacheHome) / kAppFolder);
    }
    if (env.home && !env.home->empty())
    {
        return Result<fs::path>::Ok(fs::path(*env.home) / ".cache" / kAppFolder);
    }
    return Result<fs::path>::Fail("cannot find a cache directory: neither XDG_CACHE_HOME nor HOME is set");
}

Status DataDirectory::Prepare(const fs::path& directory)
{
    std::error_code ec;
    // A directory that already exists is no error here, so repeated calls succeed.
    fs::create_directories(directory, ec);
    if (ec)
    {
        return Status::Fail("data directory " + directory.string() + " cannot be created: " + ec.message());
    }
    if (!fs::is_directory(directory, ec))
    {
        return Status::Fail("data directory " + directory.string() + " is not a directory");
    }
    // Adding files to a directory takes search permission as well as write permission, so both are
    // asked for.
    if (access(directory.c_str(), W_OK | X_OK) != 0)
    {
        return Status::Fail("data directory " + directory.string() +
                            " is not writable: " + std::strerror(errno));
    }
    return Status::Ok();
}

} // namespace engine
