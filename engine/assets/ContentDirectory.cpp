#include "engine/assets/ContentDirectory.h"

#include <cstdlib>
#include <system_error>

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
    for (fs::path dir = exe.parent_path();; dir = dir.parent_path())
    {
        for (const fs::path& candidate : {dir / "content", dir / "share" / "groundbreak" / "content"})
        {
            if (fs::is_directory(candidate, ec))
            {
                return Result<fs::path>::Ok(candidate);
            }
        }
        if (dir == dir.root_path() || dir.empty())
        {
            break;
        }
    }
    return Result<fs::path>::Fail(
        "cannot find the content directory: set GB_CONTENT_DIR (no content/ beside " + exe.string() +
        " or above it)");
}

} // namespace engine
