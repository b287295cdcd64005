#pragma once

#include "engine/core/PrivateFolder.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>

/// Where a run without a window keeps its notes (the publisher stand-in's level notices, a
/// batch's per-job folders): the folder the command line named, or a private folder of this
/// run's own (engine::PrivateFolder: mkdtemp, mode 0700, under $XDG_RUNTIME_DIR or the
/// temporary folder, so no other user can plant anything in it) that is removed again when the
/// run ends. Ownership: owns (and removes) the private folder; never touches a named one.
class RunFolder
{
public:
    /// The folder `named`, or (when empty) a new private one; fails when none can be made.
    static engine::Result<RunFolder> Open(const std::string& named);

    /// The folder.
    const std::filesystem::path& Path() const { return m_Private ? m_Private->Path() : m_Named; }

private:
    explicit RunFolder(std::filesystem::path named) : m_Named(std::move(named)) {}
    explicit RunFolder(engine::PrivateFolder folder) : m_Private(std::move(folder)) {}

    std::filesystem::path m_Named;
    std::optional<engine::PrivateFolder> m_Private;
};
