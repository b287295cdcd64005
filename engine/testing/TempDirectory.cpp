/*
 * Creates a uniquely named directory on construction and deletes its tree on destruction; a failed
 * creation throws, so a constructed object starts with a directory.
 */
#include "engine/testing/TempDirectory.h"

#include <stdexcept>
#include <stdlib.h>
#include <system_error>
#include <vector>

namespace engine::testing
{

TempDirectory::TempDirectory(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
    {
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    m_Path = buffer.data();
}

TempDirectory::~TempDirectory()
{
    // Errors are collected here and ignored, since a destructor must not throw.
    std::error_code ec;
    // Tests may have taken permissions away; give them back so that removal works.
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_Path, ec);
}

} // namespace engine::testing
