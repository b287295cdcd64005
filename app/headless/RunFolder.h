#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

/// Where a run without a window keeps its notes (the publisher stand-in's level notices, a
/// batch's per-job folders): the folder the command line named, or a private folder of this
/// run's own — made with mkdtemp (mode 0700) under $XDG_RUNTIME_DIR or the temporary folder, so
/// no other user can plant anything in it — that is removed again when the run ends.
/// Ownership: owns (and removes) the private folder; never touches a named one.
class RunFolder
{
public:
    /// The folder `named`, or (when empty) a new private one; fails when none can be made.
    static engine::Result<RunFolder> Open(const std::string& named);
    RunFolder(RunFolder&& other) noexcept;
    RunFolder& operator=(RunFolder&&) = delete;
    RunFolder(const RunFolder&) = delete;
    ~RunFolder();

    /// The folder.
    const std::filesystem::path& Path() const { return m_Path; }

private:
    RunFolder(std::filesystem::path path, bool owned) : m_Path(std::move(path)), m_Owned(owned) {}

    std::filesystem::path m_Path;
    bool m_Owned = false;
};
