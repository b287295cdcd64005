#include "app/headless/RunFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

engine::Result<RunFolder> RunFolder::Open(const std::string& named)
{
    using R = engine::Result<RunFolder>;
    if (!named.empty())
    {
        return R::Ok(RunFolder(named, false));
    }
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path base =
        runtime && *runtime ? std::filesystem::path(runtime) : std::filesystem::temp_directory_path(error);
    if (error || !std::filesystem::is_directory(base, error))
    {
        base = "/tmp";
    }
    std::string pattern = (base / "groundbreak-run-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
    {
        return R::Fail("cannot make a folder for this run's notes in " + base.string() + ": " +
                       std::strerror(errno));
    }
    return R::Ok(RunFolder(std::filesystem::path(name.data()), true));
}

RunFolder::RunFolder(RunFolder&& other) noexcept : m_Path(std::move(other.m_Path)), m_Owned(other.m_Owned)
{
    other.m_Owned = false;
}

RunFolder::~RunFolder()
{
    if (m_Owned)
    {
        std::error_code ignored; // a folder that cannot be removed is left behind, nothing worse
        std::filesystem::remove_all(m_Path, ignored);
    }
}
