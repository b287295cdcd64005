/*
 * Creates a uniquely named folder and ties its lifetime to one object. A non-empty m_Path means
 * ownership: moving hands the path over, and Remove deletes the tree and empties the path.
 */
#include "engine/core/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine
{

Result<PrivateFolder> PrivateFolder::Create()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && fs::path(runtime).is_absolute() && fs::is_directory(runtime, ec))
    {
        base = runtime;
    }
    else
    {
        base = fs::temp_directory_path(ec);
        if (ec)
        {
            base = "/tmp";
        }
    }
    // mkdtemp overwrites the X characters in place, so this must be a writable string; afterwards
    // it holds the real name.
    std::string pattern = (base / "groundbreak-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        return Result<PrivateFolder>::Fail("cannot make a private folder in " + base.string() + ": " +
                                           std::strerror(errno));
    }
    return Result<PrivateFolder>::Ok(PrivateFolder(pattern));
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    if (this != &other)
    {
        Remove();
        m_Path = std::move(other.m_Path);
        // Emptied so that the source's destructor does not delete the folder now owned here.
        other.m_Path.clear();
    }
    return *this;
}

PrivateFolder::~PrivateFolder()
{
    Remove();
}

void PrivateFolder::Remove()
{
    if (!m_Path.empty())
    {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
        m_Path.clear();
    }
}

} // namespace engine
