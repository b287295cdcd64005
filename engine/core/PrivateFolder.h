#pragma once

#include "engine/core/Result.h"

#include <filesystem>

namespace engine
{

/// A folder of this run's own for files nobody asked to keep (the notices of a run without a
/// data folder): made with mkdtemp (a fresh name, mode 0700, so no other user can plant a
/// file or a link in it) under $XDG_RUNTIME_DIR when that is an absolute folder, else under
/// the temporary folder, and removed with its contents when the object goes. Ownership: owns
/// the folder tree; move-only.
class PrivateFolder
{
public:
    /// Makes "<base>/groundbreak-XXXXXX".
    static Result<PrivateFolder> Create();

    PrivateFolder(PrivateFolder&& other) noexcept : m_Path(std::move(other.m_Path)) { other.m_Path.clear(); }
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    /// The folder.
    const std::filesystem::path& Path() const { return m_Path; }

private:
    explicit PrivateFolder(std::filesystem::path path) : m_Path(std::move(path)) {}
    void Remove();

    std::filesystem::path m_Path;
};

} // namespace engine
