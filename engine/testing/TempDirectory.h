#pragma once

#include <filesystem>
#include <string>

namespace engine::testing
{

/// A fresh, empty directory under the system's temporary directory, removed with everything in
/// it when the object goes. Ownership: owns the directory tree.
class TempDirectory
{
public:
    /// Creates "<tmp>/<prefix>-XXXXXX".
    explicit TempDirectory(const std::string& prefix = "gb-test");
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    /// The directory.
    const std::filesystem::path& Path() const { return m_Path; }
    /// A path inside the directory.
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

} // namespace engine::testing
